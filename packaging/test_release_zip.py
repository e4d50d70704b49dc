"""Opens the release zip (GRABNOOK_RELEASE_ZIP) with Info-ZIP's unzip, as a
user would, and checks it against the built program (GRABNOOK_BUILT_PROGRAM)
and the project's version."""

import os
import re
import struct
import subprocess
import tempfile
import time
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
NAMES = ["grabnook.exe", "README.txt", "THIRD-PARTY-NOTICES.txt", "SHA256SUMS"]


def project_version():
    """CMakeLists.txt's project version with all four parts, as FILEVERSION has it."""
    with open(os.path.join(HERE, "..", "CMakeLists.txt"), encoding="utf-8") as f:
        parts = re.search(r"project\(grabnook VERSION ([0-9.]+)", f.read()).group(1).split(".")
    return ".".join(parts + ["0"] * (4 - len(parts)))


def pe_time_stamp(program):
    with open(program, "rb") as f:
        data = f.read(4096)
    header = struct.unpack_from("<I", data, 0x3C)[0]
    return struct.unpack_from("<I", data, header + 8)[0]


class ReleaseZip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.zip = os.environ["GRABNOOK_RELEASE_ZIP"]
        cls.program = os.environ["GRABNOOK_BUILT_PROGRAM"]
        temp = tempfile.TemporaryDirectory()
        cls.addClassCleanup(temp.cleanup)
        cls.unpacked = temp.name
        subprocess.run(["unzip", "-q", cls.zip, "-d", cls.unpacked], check=True)

    def unpacked_bytes(self, name):
        with open(os.path.join(self.unpacked, name), "rb") as f:
            return f.read()

    def test_named_by_the_program_version(self):
        self.assertEqual(os.path.basename(self.zip), f"grabnook-{project_version()}-win32.zip")

    def test_entries_in_order_and_intact(self):
        listed = subprocess.run(["unzip", "-Z1", self.zip], capture_output=True, text=True, check=True)
        self.assertEqual(listed.stdout.splitlines(), NAMES)
        subprocess.run(["unzip", "-tq", self.zip], check=True, stdout=subprocess.DEVNULL)

    def test_program_is_the_tested_one(self):
        with open(self.program, "rb") as f:
            self.assertEqual(self.unpacked_bytes("grabnook.exe"), f.read())

    def test_checksums_hold_for_every_other_file(self):
        checked = subprocess.run(["sha256sum", "-c", "--strict", "SHA256SUMS"], cwd=self.unpacked,
                                 capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertEqual(checked.stdout.splitlines(), [f"{name}: OK" for name in NAMES[:-1]])

    def test_texts_have_crlf_line_ends(self):
        for name in ("README.txt", "THIRD-PARTY-NOTICES.txt"):
            data = self.unpacked_bytes(name)
            self.assertTrue(data.endswith(b"\r\n"), name)
            self.assertEqual(data.count(b"\n"), data.count(b"\r\n"), name)

    def test_entries_dated_as_the_program_and_plain_files(self):
        dated = time.gmtime(pe_time_stamp(self.program))[:6]
        dated = dated[:5] + (dated[5] // 2 * 2,)  # zip times count seconds in twos
        with zipfile.ZipFile(self.zip) as release:
            for info in release.infolist():
                self.assertEqual(info.date_time, dated, info.filename)
                self.assertEqual(info.external_attr >> 16, 0o100644, info.filename)


if __name__ == "__main__":
    unittest.main()
