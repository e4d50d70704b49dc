"""The third-party notices: which files a link took code from, where each came
from, and, for the built program (GRABNOOK_LINK_MAP, GRABNOOK_RELEASE_ZIP),
that every third-party file it links has its notice in the release."""

import os
import tempfile
import unittest
import zipfile

from linked_inputs import linked_inputs
from notices import NoNotice, notices_text, origins_of

# The shapes GNU ld gives its map: a member's reason on the next line when its
# name is long, on the same line when short; an archive loaded but never
# used; discarded sections that look like members.
MAP = """Archive member included to satisfy reference by file (symbol)

/deps/lib/libjpeg.a(jcapimin.c.obj)
                              libgrabnook_core.a(JpegImage.cpp.obj) (jpeg_CreateCompress)
libgrabnook_core.a(JpegImage.cpp.obj)
                              CMakeFiles/grabnook.dir/objects.a(WinMain.cpp.obj) (grabnook::Jpeg)
/gcc/../lib/libz.a(adler32.o)  /deps/lib/libjpeg.a(jcapimin.c.obj) (adler32)

Discarded input sections

/deps/lib/libunused.a(x.o)

Memory Configuration

LOAD /gcc/../lib/crt2.o
LOAD CMakeFiles/grabnook.dir/objects.a
LOAD /deps/lib/libjpeg.a
LOAD /deps/lib/libunused.a
LOAD /gcc/crtend.o
LOAD dll stuff
"""


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class LinkedInputs(unittest.TestCase):
    def test_archives_with_members_pulled_and_objects_loaded(self):
        self.assertEqual(linked_inputs(MAP, "/build/src"), [
            "/build/src/libgrabnook_core.a",
            "/deps/lib/libjpeg.a",
            "/gcc/crtend.o",
            "/lib/crt2.o",
            "/lib/libz.a",
        ])

    def test_a_map_without_inputs_is_refused(self):
        with self.assertRaises(ValueError):
            linked_inputs("Memory Configuration\n", "/build")


class Origins(unittest.TestCase):
    """A library win32-deps.sh recorded, one it did not, a stray object."""

    def setUp(self):
        temp = tempfile.TemporaryDirectory()
        self.addCleanup(temp.cleanup)
        self.root = temp.name
        self.prefix = os.path.join(self.root, "deps")
        self.own = os.path.join(self.root, "build")
        record = os.path.join(self.prefix, "notices", "libfoo")
        write(os.path.join(record, "source"), "foo\n1.2-3\n")
        write(os.path.join(record, "archives"), "libfoo.a\n")
        write(os.path.join(record, "texts", "debian", "copyright"), "Upstream-Name: Foo\nCopyright: 1999 A. Foo\n")
        write(os.path.join(record, "texts", "LICENSE"),
              "the accompanying documentation must state that\n\"this program uses Foo\".\n")
        self.foo = os.path.join(self.prefix, "lib", "libfoo.a")
        self.ours = os.path.join(self.own, "libours.a")
        for path in (self.foo, self.ours):
            write(path, "")

    def test_every_file_of_unknown_origin_is_named(self):
        unrecorded = os.path.join(self.prefix, "lib", "libbar.a")
        stray = os.path.join(self.root, "elsewhere", "stray.o")
        for path in (unrecorded, stray):
            write(path, "")
        with self.assertRaises(NoNotice) as raised:
            origins_of([self.foo, unrecorded, stray, self.ours], self.own, self.prefix)
        message = str(raised.exception)
        self.assertIn(unrecorded, message)
        self.assertIn(stray, message)
        self.assertNotIn(self.foo, message)
        self.assertNotIn(self.ours, message)

    def test_recorded_library_brings_its_texts_and_statement(self):
        origins = origins_of([self.foo, self.ours], self.own, self.prefix)
        text = notices_text("prog.exe", origins)
        lines = text.splitlines()
        self.assertIn("  Foo: Debian source package foo 1.2-3", lines)
        self.assertIn("This program uses Foo.", lines)
        self.assertIn("Linked from libfoo.a", lines)
        self.assertLess(text.index("----- debian/copyright -----"), text.index("Copyright: 1999 A. Foo"))
        self.assertLess(text.index("----- LICENSE -----"), text.index('"this program uses Foo"'))
        self.assertNotIn("libours", text)

    def test_a_library_built_with_our_patches_names_them(self):
        write(os.path.join(self.prefix, "notices", "libfoo", "patches"),
              "scripts/patches/foo-1.patch\nscripts/patches/foo-2.patch\n")
        lines = notices_text("prog.exe", origins_of([self.foo], self.own, self.prefix)).splitlines()
        self.assertIn("  Foo: Debian source package foo 1.2-3, patched by Grabnook (scripts/patches/foo-1.patch, "
                      "scripts/patches/foo-2.patch in Grabnook's source)", lines)


class BuiltProgram(unittest.TestCase):
    """The release's notices against the link map of the program in it."""

    @classmethod
    def setUpClass(cls):
        map_path = os.environ["GRABNOOK_LINK_MAP"]
        with open(map_path, encoding="utf-8") as f:
            cls.inputs = linked_inputs(f.read(), os.path.dirname(map_path))
        with zipfile.ZipFile(os.environ["GRABNOOK_RELEASE_ZIP"]) as release:
            cls.notices = release.read("THIRD-PARTY-NOTICES.txt").decode("utf-8-sig").replace("\r\n", "\n")
        cls.own_dir = os.path.abspath(os.path.dirname(map_path))

    def test_every_third_party_file_linked_has_a_notice(self):
        named = set()
        for line in self.notices.splitlines():
            if line.startswith("Linked from "):
                named.update(line.removeprefix("Linked from ").split(", "))
        third_party = {os.path.basename(path) for path in self.inputs
                       if os.path.commonpath([path, self.own_dir]) != self.own_dir}
        self.assertIn("libjpeg.a", third_party)
        self.assertEqual(third_party - named, set())

    def test_terms_the_licences_ask_to_travel_with_the_program(self):
        lines = self.notices.splitlines()
        self.assertIn("This software is based in part on the work of the Independent JPEG Group.", lines)
        for text in ("GCC RUNTIME LIBRARY EXCEPTION", "the mingw-w64 project", "Jean-loup Gailly"):
            self.assertIn(text, self.notices)

    def test_every_patch_of_ours_is_named(self):
        patches = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "patches")
        for name in os.listdir(patches):
            self.assertIn(f"scripts/patches/{name}", self.notices)


if __name__ == "__main__":
    unittest.main()
