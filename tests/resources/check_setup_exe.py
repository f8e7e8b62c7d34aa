"""What Setup.exe shows of itself, read by a PE reader: its header, its
imports and its resources (icon group, icons, version block, type library).

    check_setup_exe.py <Setup.exe> <cd.ico>
"""

import struct
import sys
import unittest

import pefile

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16

# Windows' own libraries that a program may import; nothing of a compiler's
# run time (libgcc, libstdc++, libwinpthread) is among them.
SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "kernel32.dll",
    "msvcrt.dll", "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "uxtheme.dll", "version.dll",
}


class SetupExe(unittest.TestCase):
    exe_path = None
    icon_path = None

    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(cls.exe_path)
        with open(cls.icon_path, "rb") as f:
            cls.icon = f.read()
        cls.resources = {}  # (type, id) -> [(language, sublanguage, bytes)]
        directory = getattr(cls.pe, "DIRECTORY_ENTRY_RESOURCE", None)
        for type_entry in directory.entries if directory else []:
            type_key = str(type_entry.name) if type_entry.name is not None else type_entry.id
            for name_entry in type_entry.directory.entries:
                name_key = str(name_entry.name) if name_entry.name is not None else name_entry.id
                for lang_entry in name_entry.directory.entries:
                    data = lang_entry.data
                    raw = cls.pe.get_data(data.struct.OffsetToData, data.struct.Size)
                    cls.resources.setdefault((type_key, name_key), []).append(
                        (data.lang, data.sublang, raw))

    def resource(self, type_key, name_key):
        """The bytes of a resource that must exist once, language neutral."""
        found = self.resources.get((type_key, name_key))
        self.assertIsNotNone(found, f"no resource {type_key}/{name_key}")
        self.assertEqual(len(found), 1, f"resource {type_key}/{name_key} in several languages")
        lang, sublang, raw = found[0]
        self.assertEqual((lang, sublang), (0, 0), f"resource {type_key}/{name_key} is not neutral")
        return raw

    def test_header_is_a_32_bit_gui_program_version_4_with_image_version_1(self):
        fh, oh = self.pe.FILE_HEADER, self.pe.OPTIONAL_HEADER
        self.assertEqual(fh.Machine, 0x14C)  # i386
        self.assertEqual(oh.Magic, 0x10B)  # PE32
        self.assertEqual(oh.Subsystem, 2)  # Windows GUI
        self.assertEqual((oh.MajorSubsystemVersion, oh.MinorSubsystemVersion), (4, 0))
        self.assertEqual((oh.MajorImageVersion, oh.MinorImageVersion), (1, 0))

    def test_imports_only_windows_own_libraries(self):
        dlls = {entry.dll.decode().lower() for entry in self.pe.DIRECTORY_ENTRY_IMPORT}
        self.assertIn("kernel32.dll", dlls)
        self.assertEqual(dlls - SYSTEM_DLLS, set(), "imports beyond Windows' own libraries")

    def test_icon_group_names_the_two_icons(self):
        group = self.resource(RT_GROUP_ICON, 1)
        self.assertEqual(len(group), 6 + 2 * 14)
        self.assertEqual(struct.unpack_from("<HHH", group, 0), (0, 1, 2))
        entries = [struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i) for i in range(2)]
        # width, height, colours, reserved, planes, bit count, bytes, id
        self.assertEqual(entries[0], (32, 32, 16, 0, 1, 4, 744, 30001))
        self.assertEqual(entries[1], (16, 16, 16, 0, 1, 4, 296, 30002))
        self.assertEqual(sorted(k[1] for k in self.resources if k[0] == RT_GROUP_ICON), [1])

    def test_icons_are_the_images_of_the_icon_file(self):
        self.assertEqual(len(self.icon), 1078)
        self.assertEqual(self.resource(RT_ICON, 30001), self.icon[38:782])
        self.assertEqual(self.resource(RT_ICON, 30002), self.icon[782:1078])
        self.assertEqual(sorted(k[1] for k in self.resources if k[0] == RT_ICON), [30001, 30002])

    def test_version_block_fixed_part(self):
        self.resource(RT_VERSION, 1)
        self.assertEqual(sorted(k[1] for k in self.resources if k[0] == RT_VERSION), [1])
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        self.assertEqual(fixed.Signature, 0xFEEF04BD)
        expected = {
            "FileVersionMS": 0x00010000, "FileVersionLS": 0,
            "ProductVersionMS": 0x00010000, "ProductVersionLS": 0,
            "FileFlagsMask": 0, "FileFlags": 0,
            "FileOS": 4, "FileType": 1, "FileSubtype": 0,
            "FileDateMS": 0, "FileDateLS": 0,
        }
        self.assertEqual({k: getattr(fixed, k) for k in expected}, expected)

    def test_version_block_strings_in_order_and_translation(self):
        tables = []
        translations = []
        for info in self.pe.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                tables.extend(info.StringTable)
            elif info.Key == b"VarFileInfo":
                for var in info.Var:
                    translations.append(var.entry)
        self.assertEqual([t.LangID for t in tables], [b"040904B0"])
        # pefile keeps the strings in the order in which the file holds them.
        self.assertEqual(list(tables[0].entries.items()), [
            (b"Comments", b"Zorv Setup"),
            (b"CompanyName", b"Zorv"),
            (b"FileDescription", b"Setup Launcher"),
            (b"ProductName", b"Zorv Setup"),
            (b"FileVersion", b"1.00"),
            (b"ProductVersion", b"1.00"),
            (b"InternalName", b"Setup"),
            (b"OriginalFilename", b"Setup.exe"),
        ])
        self.assertEqual(translations, [{b"Translation": "0x0409 0x04b0"}])

    def test_type_library_is_resource_typelib_1(self):
        library = self.resource("TYPELIB", 1)
        self.assertEqual(library[:4], b"MSFT")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    SetupExe.exe_path, SetupExe.icon_path = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
