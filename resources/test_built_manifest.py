"""Reads the manifest out of the built program, as the system's loader finds it,
and checks that Windows XP as first released can accept it.

The program's path comes in the environment variable GRABNOOK_BUILT_PROGRAM."""

import io
import os
import struct
import unittest
import xml.etree.ElementTree as ET

RT_MANIFEST = 24
ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
# Windows XP before SP3 refuses to start a program whose manifest uses it.
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"


def manifest_of(exe):
    """The bytes of the first RT_MANIFEST resource of a PE file."""
    with open(exe, "rb") as f:
        data = f.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[pe:pe + 4] == b"PE\0\0", "not a PE file"
    sections, optional_size = struct.unpack_from("<2xH12xH", data, pe + 4)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    resources_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    assert resources_rva, "the program has no resources"

    table = optional + optional_size
    spans = [struct.unpack_from("<8xIIII", data, table + 40 * i) for i in range(sections)]

    def offset(rva):
        for size, address, raw_size, raw_offset in spans:
            if address <= rva < address + max(size, raw_size):
                return rva - address + raw_offset
        raise AssertionError(f"address {rva:#x} lies in no section")

    root = offset(resources_rva)

    def entries(directory):
        named, numbered = struct.unpack_from("<12xHH", data, directory)
        for i in range(named + numbered):
            ident, target = struct.unpack_from("<II", data, directory + 16 + 8 * i)
            yield ident, target

    def first_leaf(target):
        while target & 0x80000000:
            target = next(iter(entries(root + (target & 0x7FFFFFFF))))[1]
        rva, size = struct.unpack_from("<II", data, root + target)
        return data[offset(rva):offset(rva) + size]

    for ident, target in entries(root):
        if ident == RT_MANIFEST:
            return first_leaf(target)
    raise AssertionError("the program has no manifest")


class BuiltManifest(unittest.TestCase):
    def test_has_nothing_that_windows_xp_rejects(self):
        text = manifest_of(os.environ["GRABNOOK_BUILT_PROGRAM"])
        namespaces = set()
        elements = []
        for event, item in ET.iterparse(io.BytesIO(text), events=("start-ns", "start")):
            if event == "start-ns":
                namespaces.add(item[1])
            else:
                elements.append(item)
        self.assertEqual(elements[0].tag, f"{{{ASM_V1}}}assembly")
        self.assertNotIn(ASM_V3, namespaces)
        for element in elements:
            self.assertFalse(element.tag.startswith(f"{{{ASM_V3}}}"), element.tag)
            for name in element.attrib:
                self.assertFalse(name.startswith(f"{{{ASM_V3}}}"), name)
        # Still the manifest that asks for the version 6 common controls.
        names = [e.get("name") for e in elements if e.tag == f"{{{ASM_V1}}}assemblyIdentity"]
        self.assertIn("Microsoft.Windows.Common-Controls", names)


if __name__ == "__main__":
    unittest.main()
