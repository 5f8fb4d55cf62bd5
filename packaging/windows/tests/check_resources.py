#!/usr/bin/env python3
"""Checks that a Windows program carries the icon, the version information and the manifest
that the build made for it: the icon group and each of its images as tank.ico holds them, the
manifest as written and well formed, the version's numbers and texts. The resources are taken
out of the program by wrestool (icoutils), a reader of the PE format that is not ours.

usage: check_resources.py <program.exe> <tank.ico> <tank.exe.manifest> <version> <publisher> <copyright>
"""
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
VOS_NT_WINDOWS32, VFT_APP = 0x40004, 1

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def resource(program, kind, name):
    """The resource's bytes as stored, or None when the program has no such resource."""
    found = subprocess.run(["wrestool", "-x", "--raw", f"--type={kind}", f"--name={name}", program],
                           capture_output=True, check=False)
    return found.stdout if found.returncode == 0 and found.stdout else None


def check_icon(program, ico_path):
    with open(ico_path, "rb") as ico_file:
        ico = ico_file.read()
    group = resource(program, RT_GROUP_ICON, 1)
    if not check(group is not None, "no icon group of id 1: Explorer shows a blank program"):
        return
    _, kind, count = struct.unpack_from("<HHH", group)
    _, _, ico_count = struct.unpack_from("<HHH", ico)
    check(kind == 1, f"the icon group's type is {kind}, not 1 (an icon)")
    if not check(count == ico_count, f"the group holds {count} images, tank.ico {ico_count}"):
        return
    for index in range(count):
        # A group entry is an .ico entry whose file offset is replaced by an RT_ICON id.
        *group_fields, icon_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * index)
        *ico_fields, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * index)
        side = ico_fields[0] or 256
        check(group_fields == ico_fields, f"the {side} entry of the group differs from tank.ico's")
        image = resource(program, RT_ICON, icon_id)
        check(image == ico[offset:offset + ico_fields[6]],
              f"the {side} image (RT_ICON {icon_id}) differs from tank.ico's")


def check_manifest(program, manifest_path):
    with open(manifest_path, "rb") as manifest_file:
        written = manifest_file.read()
    carried = resource(program, RT_MANIFEST, 1)
    if not check(carried is not None, "no manifest of id 1: Windows would start the program "
                 "DPI-unaware, with old controls and as Windows 8"):
        return
    check(carried == written, "the manifest differs from the one the build wrote")
    # Windows refuses to start a program whose manifest is not well formed.
    try:
        root = ElementTree.fromstring(carried)
    except ElementTree.ParseError as error:
        check(False, f"the manifest is not well formed: {error}")
        return
    namespaces = {
        "asm1": "urn:schemas-microsoft-com:asm.v1",
        "asm3": "urn:schemas-microsoft-com:asm.v3",
        "compat": "urn:schemas-microsoft-com:compatibility.v1",
        "ws2005": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
        "ws2016": "http://schemas.microsoft.com/SMI/2016/WindowsSettings",
    }
    settings = "asm3:application/asm3:windowsSettings/"
    expected = [
        ("compat:compatibility/compat:application/compat:supportedOS", "Id", WINDOWS_10_AND_11),
        (settings + "ws2005:dpiAware", None, "true/pm"),
        (settings + "ws2016:dpiAwareness", None, "PerMonitorV2"),
        ("asm3:trustInfo/asm3:security/asm3:requestedPrivileges/asm3:requestedExecutionLevel",
         "level", "asInvoker"),
        ("asm1:dependency/asm1:dependentAssembly/asm1:assemblyIdentity"
         "[@name='Microsoft.Windows.Common-Controls']", "version", "6.0.0.0"),
    ]
    for path, attribute, value in expected:
        found = [(element.get(attribute) if attribute else (element.text or "").strip())
                 for element in root.findall(path, namespaces)]
        check(value in found, f"the manifest's {path.split(':')[-1]} is {found}, not {value}")


def blocks(data, offset, end):
    """The version resource's nested blocks: (key, type, value bytes, children) from offset to end."""
    result = []
    while offset + 6 <= end:
        length, value_length, kind = struct.unpack_from("<HHH", data, offset)
        if length == 0:
            break
        key_end = offset + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[offset + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        # Text values count UTF-16 units, binary ones bytes.
        value_bytes = value_length * 2 if kind == 1 else value_length
        value = data[value_at:value_at + value_bytes]
        children_at = (value_at + value_bytes + 3) & ~3
        result.append((key, kind, value, blocks(data, children_at, offset + length)))
        offset = (offset + length + 3) & ~3
    return result


def check_version(program, version, publisher, copyright_line):
    data = resource(program, RT_VERSION, 1)
    if not check(data is not None, "no version information: Explorer's Details tab is empty"):
        return
    [(key, _, fixed, children)] = blocks(data, 0, len(data))
    check(key == "VS_VERSION_INFO", f"the version resource is named {key}")
    (signature, _, file_ms, file_ls, product_ms, product_ls, _, flags, os_kind, file_kind,
     *_) = struct.unpack_from("<13I", fixed)
    check(signature == 0xFEEF04BD, "the fixed version information has no signature")
    fields = [int(field) for field in version.split(".")]
    fields += [0] * (4 - len(fields))
    numbers = [fields[0] << 16 | fields[1], fields[2] << 16 | fields[3]]
    check([file_ms, file_ls] == numbers, f"the file version is not {version}")
    check([product_ms, product_ls] == numbers, f"the product version is not {version}")
    check(flags == 0, f"the version's flags are {flags:#x}: neither debug nor pre-release")
    check(os_kind == VOS_NT_WINDOWS32 and file_kind == VFT_APP, "not marked as a Windows application")

    tables = {table_key.upper(): {name: value.decode("utf-16-le").rstrip("\0")
                                  for name, _, value, _ in strings}
              for block_key, _, _, block in children if block_key == "StringFileInfo"
              for table_key, _, _, strings in block}
    translations = [value for block_key, _, _, block in children if block_key == "VarFileInfo"
                    for name, _, value, _ in block if name == "Translation"]
    check(translations == [struct.pack("<HH", 0x409, 1200)],
          "the translation is not US English in Unicode (0409, 1200)")
    strings = tables.get("040904B0")
    if not check(strings is not None, f"no string table 040904B0, only {list(tables)}"):
        return
    expected = {
        "CompanyName": publisher,
        "FileDescription": "Tank",
        "FileVersion": version,
        "ProductName": "Tank",
        "ProductVersion": version,
        "OriginalFilename": "tank.exe",
        "LegalCopyright": copyright_line,
    }
    for name, value in expected.items():
        check(strings.get(name) == value, f"{name} is {strings.get(name)!r}, not {value!r}")


def main(argv):
    if len(argv) != 7:
        sys.exit(__doc__.strip().splitlines()[-1])
    program, ico, manifest, version, publisher, copyright_line = argv[1:]
    check_icon(program, ico)
    check_manifest(program, manifest)
    check_version(program, version, publisher, copyright_line)
    for failure in failures:
        print(f"{program}: {failure}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main(sys.argv)
