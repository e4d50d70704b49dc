#!/usr/bin/python3
"""Packs the built product into the release zip and prints the zip's path.

Usage: package.py --program EXE --map LINK_MAP --deps-prefix DIR --readme README
                  --windres WINDRES --epoch SECONDS --out-dir DIR

The zip, <out-dir>/grabnook-<FileVersion>-win32.zip, holds the program, the
README and the third-party notices (both with CRLF line ends, for Notepad)
and SHA256SUMS of those three, as sha256sum -c reads it."""

import argparse
import hashlib
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from linked_inputs import linked_inputs  # noqa: E402
from notices import NoNotice, notices_text, origins_of  # noqa: E402
from release_zip import write_zip  # noqa: E402

_FILE_VERSION = re.compile(r'VALUE "FileVersion", "([0-9A-Za-z.+-]+)"')


def file_version(program, windres):
    """The FileVersion string of the program's version resource, which is what
    its About box shows, read back by windres."""
    script = subprocess.run([windres, "-i", program, "-O", "rc"], capture_output=True, text=True,
                            check=True).stdout
    found = _FILE_VERSION.search(script)
    if not found:
        raise SystemExit(f"{program} has no FileVersion a file name can carry")
    return found.group(1)


def crlf(text):
    return re.sub(r"\r?\n", "\r\n", text).encode("utf-8")


def sha256sums(entries):
    return "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n" for name, data in entries).encode("ascii")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("--program", "--map", "--deps-prefix", "--readme", "--windres", "--out-dir"):
        parser.add_argument(option, required=True)
    parser.add_argument("--epoch", required=True, type=int)
    args = parser.parse_args()

    name = os.path.basename(args.program)
    with open(args.map, encoding="utf-8") as f:
        inputs = linked_inputs(f.read(), os.path.dirname(os.path.abspath(args.map)))
    try:
        origins = origins_of(inputs, os.path.dirname(os.path.abspath(args.program)), args.deps_prefix)
    except NoNotice as missing:
        raise SystemExit(f"{args.program}: {missing}")
    with open(args.program, "rb") as f:
        program = f.read()
    with open(args.readme, encoding="utf-8") as f:
        readme = f.read()

    # A byte order mark lets Notepad read the notices' non-ASCII names as UTF-8.
    entries = [(name, program), ("README.txt", crlf(readme)),
               ("THIRD-PARTY-NOTICES.txt", b"\xef\xbb\xbf" + crlf(notices_text(name, origins)))]
    entries.append(("SHA256SUMS", sha256sums(entries)))

    os.makedirs(args.out_dir, exist_ok=True)
    zip_path = os.path.join(args.out_dir, f"grabnook-{file_version(args.program, args.windres)}-win32.zip")
    write_zip(zip_path, entries, args.epoch)
    print(zip_path)


if __name__ == "__main__":
    main()
