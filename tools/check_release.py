#!/usr/bin/env python3
"""Fails when a built Tovik.exe is not what ships: symbols left in, a debug file missing or not
the one it names, a DLL imported that Windows does not bring or that the program loads on first
use instead (each import costs start-up time), or (with --max-bytes) too large.

  tools/check_release.py [--max-bytes N] [--skip-missing] EXE

With --skip-missing a missing EXE exits 77, which the test registers as skipped: the 64-bit test
build checks the 32-bit release only where the same tree built it.
"""
import argparse
import pathlib
import struct
import sys
import zlib

# What a Windows installation has in System32; anything else would have to ship beside the .exe.
SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "crypt32.dll", "dbghelp.dll", "gdi32.dll",
    "gdiplus.dll", "imm32.dll", "kernel32.dll", "msimg32.dll", "msvcrt.dll", "ole32.dll",
    "oleaut32.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "uxtheme.dll", "version.dll",
    "winhttp.dll", "wininet.dll", "winmm.dll", "wintrust.dll", "ws2_32.dll", "dwmapi.dll",
}

# Loaded on first use (ui/core/common_controls, ui/controls/common_dialogs, app/update_verify,
# app/reminder_sound): none is needed to start, and each imported one adds to every start.
LOADED_ON_USE = {"comctl32.dll", "comdlg32.dll", "crypt32.dll", "wintrust.dll", "winmm.dll"}


class Pe:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        (_, sections, _, self.symbol_table, self.symbol_count, optional_size, _) = \
            struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + (96 if magic == 0x10B else 112)
        self.import_rva = struct.unpack_from("<I", data, directories + 8)[0]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            raw = data[table + 40 * i:table + 40 * (i + 1)]
            name = raw[:8].rstrip(b"\0").decode("latin-1")
            if name.startswith("/"):  # a long name, kept in the string table after the symbols
                strings = self.symbol_table + 18 * self.symbol_count + int(name[1:])
                name = data[strings:data.index(b"\0", strings)].decode("latin-1")
            vsize, rva, rsize, roff = struct.unpack_from("<IIII", raw, 8)
            self.sections.append((name, rva, max(vsize, rsize), roff, rsize))

    def section(self, name):
        for s in self.sections:
            if s[0] == name:
                return self.data[s[3]:s[3] + s[4]]
        return None

    def offset(self, rva):
        for _, start, size, raw, _ in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"address {rva:#x} is in no section")

    def cstring(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode("latin-1")

    def imported_dlls(self):
        names, at = [], self.offset(self.import_rva)
        while True:
            entry = struct.unpack_from("<IIIII", self.data, at)
            if not any(entry):
                return names
            names.append(self.cstring(entry[3]))
            at += 20


def problems(exe, max_bytes):
    data = exe.read_bytes()
    pe = Pe(data)
    found = []
    if max_bytes and len(data) >= max_bytes:
        found.append(f"{len(data)} bytes, not under {max_bytes}")
    if pe.symbol_count:
        found.append("symbols are left in")
    try:
        dlls = [d.lower() for d in pe.imported_dlls()]
    except ValueError as error:
        dlls = []
        found.append(f"import table unreadable: {error}")
    foreign = [d for d in dlls if d not in SYSTEM_DLLS]
    if foreign:
        found.append("imports DLLs Windows does not bring: " + ", ".join(foreign))
    early = [d for d in dlls if d in LOADED_ON_USE]
    if early:
        found.append("imports DLLs it should load on first use: " + ", ".join(early))
    link = pe.section(".gnu_debuglink")
    if link is None:
        found.append("names no debug file")
    else:
        name = link[:link.index(b"\0")].decode()
        crc = struct.unpack_from("<I", link, (len(name) + 4) & ~3)[0]
        debug = exe.with_name(name)
        if not debug.is_file():
            found.append(f"its debug file {name} is not beside it")
        elif zlib.crc32(debug.read_bytes()) != crc:
            found.append(f"{name} is not the debug file it was stripped with")
        elif Pe(debug.read_bytes()).symbol_count == 0:
            found.append(f"{name} holds no symbols")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe", type=pathlib.Path)
    parser.add_argument("--max-bytes", type=int, default=0)
    parser.add_argument("--skip-missing", action="store_true")
    args = parser.parse_args()
    if args.skip_missing and not args.exe.is_file():
        print(f"{args.exe} is not built here")
        return 77
    found = problems(args.exe, args.max_bytes)
    for p in found:
        print(f"{args.exe}: {p}")
    if not found:
        print(f"{args.exe}: {args.exe.stat().st_size} bytes, stripped, system DLLs only")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
