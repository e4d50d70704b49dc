"""The third-party notices of a linked program: where each archive and object
file it was linked from came from, and that source's copyright and licence
texts, read from the files themselves.

Two kinds of origin are known. A library that scripts/win32-deps.sh built from
a Debian source package has a folder under <deps prefix>/notices naming the
archives it installed and the patches of ours it was built with, with its
licence texts (see keep_notices there). Any
other file belongs to an installed Debian package (the MinGW-w64 runtime,
zlib, GCC's runtime), whose copyright file Debian keeps. Files under the
program's own build folder are ours."""

import dataclasses
import os
import re
import subprocess

# Licences that ask for a sentence in the documentation say so in these words
# (the IJG licence of libjpeg-turbo's libjpeg code does).
_STATEMENT = re.compile(r'documentation\s+must\s+state\s+that\s+"([^"]+)"')
_UPSTREAM_NAME = re.compile(r"^Upstream-Name:\s*(.+)$", re.MULTILINE)
_RULE = "=" * 78


class NoNotice(Exception):
    """Files linked into the program whose origin, so whose licence, is unknown."""


@dataclasses.dataclass
class Origin:
    name: str  # the Debian package's name
    packages: list  # e.g. ["Debian source package tiff 4.5.0-6+deb12u4"]
    texts: list  # (label, path) of each licence text, in the order given
    linked: list = dataclasses.field(default_factory=list)  # file names linked from it

    def same_texts(self):
        """Packages built from one source share their copyright file."""
        return tuple(os.path.realpath(path) for _, path in self.texts)

    def merge(self, other):
        self.packages = sorted(set(self.packages + other.packages))
        self.linked = sorted(set(self.linked + other.linked))

    def described(self):
        return "; ".join(self.packages)

    def read(self):
        return [(label, _read(path)) for label, path in self.texts]


def _read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def built_libraries(deps_prefix):
    """Archive name -> Origin of each library win32-deps.sh built and recorded."""
    root = os.path.join(deps_prefix, "notices")
    origins = {}
    for library in sorted(os.listdir(root)) if os.path.isdir(root) else []:
        folder = os.path.join(root, library)
        source, version = _read(os.path.join(folder, "source")).split()
        texts_dir = os.path.join(folder, "texts")
        # debian/copyright first, then the upstream files by name.
        labels = ["debian/copyright"] + sorted(
            name for name in os.listdir(texts_dir) if os.path.isfile(os.path.join(texts_dir, name)))
        described = f"Debian source package {source} {version}"
        patches = os.path.join(folder, "patches")
        if os.path.exists(patches):
            described += ", patched by Grabnook (" + ", ".join(_read(patches).split()) + " in Grabnook's source)"
        origin = Origin(source, [described], [(label, os.path.join(texts_dir, label)) for label in labels])
        for archive in _read(os.path.join(folder, "archives")).split():
            origins[archive] = origin
    return origins


def debian_package(path):
    """Origin of a file an installed Debian package holds, or None."""
    found = subprocess.run(["dpkg-query", "-S", path], capture_output=True, text=True)
    if found.returncode != 0:
        return None
    # "package[:arch][, other]: path"
    package = found.stdout.splitlines()[0].rsplit(": ", 1)[0].split(", ")[0].split(":")[0]
    version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                             capture_output=True, text=True, check=True).stdout
    return Origin(package, [f"Debian package {package} {version}"],
                  [("debian/copyright", f"/usr/share/doc/{package}/copyright")])


def _inside(path, folder):
    return os.path.commonpath([path, folder]) == folder


def origins_of(inputs, own_dir, deps_prefix):
    """The origins of the linked files, each with the names linked from it, in
    a fixed order; files under own_dir are left out. Raises NoNotice naming
    every file of unknown origin."""
    built = built_libraries(deps_prefix)
    own_dir = os.path.realpath(own_dir)
    by_texts = {}
    unknown = []
    for path in inputs:
        path = os.path.realpath(path)
        if _inside(path, own_dir):
            continue
        name = os.path.basename(path)
        origin = built.get(name) if _inside(path, os.path.realpath(deps_prefix)) else debian_package(path)
        if origin is None:
            unknown.append(path)
            continue
        origin.linked.append(name)
        known = by_texts.setdefault(origin.same_texts(), origin)
        if known is not origin:
            known.merge(origin)
    if unknown:
        raise NoNotice("no licence known for these files linked into the program:\n  " + "\n  ".join(unknown))
    return sorted(by_texts.values(), key=Origin.described)


def _title(origin, texts):
    """The upstream name a Debian copyright file gives, else the package's."""
    for label, text in texts:
        found = _UPSTREAM_NAME.search(text) if label == "debian/copyright" else None
        if found:
            return found.group(1).strip()
    return origin.name


def _statements(texts):
    found = []
    for _, text in texts:
        for quoted in _STATEMENT.findall(text):
            sentence = " ".join(quoted.split())
            found.append(sentence[0].upper() + sentence[1:].rstrip(".") + ".")
    return found


def notices_text(program, origins):
    """The notices file: a summary, the statements licences ask for, then each
    origin's texts in full."""
    sections = []
    summary = []
    statements = []
    for origin in origins:
        texts = origin.read()
        title = _title(origin, texts)
        summary.append(f"  {title}: {origin.described()}")
        for statement in _statements(texts):
            if statement not in statements:
                statements.append(statement)
        body = [_RULE, title, origin.described(), "Linked from " + ", ".join(sorted(set(origin.linked))), _RULE]
        for label, text in texts:
            body += ["", f"----- {label} -----", "", text.rstrip("\n")]
        sections.append("\n".join(body))
    head = [f"Third-party software in {program}", "",
            f"{program} contains code from the software below. The copyright notices",
            "and licence terms that come with each follow in full, as its source",
            "package gives them.", ""] + summary
    if statements:
        head += [""] + statements
    return "\n\n\n".join(["\n".join(head)] + sections) + "\n"
