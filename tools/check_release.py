#!/usr/bin/env python3
"""Fails when a built Tovik.exe is not what ships: symbols left in, a debug file missing or not
the one it names, a DLL imported that is not one of Windows' known DLLs (nor bound by the
program's manifest to a side-by-side assembly), a DLL imported or delay-imported that Windows
does not bring, a DLL imported that the program loads on first use instead (each import costs
start-up time), an entry point other than the program's own (which limits the DLL search before
the runtime starts), a delay-load hook of the runtime's (empty) in place of the program's, or
(with --max-bytes) too large. The entry and the hooks are read from the program and the symbols
of its debug file: the linker only warns when the entry symbol it is given is missing.

Windows loads a DLL the program imports before any of the program's code runs, and looks for it
in the program's own folder first unless it is a known DLL (one the system maps from its own
folder at boot) or the manifest names the assembly that holds it. Everything else the program
needs is delay-imported or loaded by name after the entry has limited the search to the system
folder.

  tools/check_release.py [--max-bytes N] [--skip-missing] EXE

With --skip-missing a missing EXE exits 77, which the test registers as skipped: the 64-bit test
build checks the 32-bit release only where the same tree built it.
"""
import argparse
import pathlib
import re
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

# Windows' known DLLs (the KnownDLLs list of the session manager, Windows 10 and 11): imported
# by any program, they always come from the system. gdiplus.dll is left out although Windows 10
# lists it: Windows 7, which the program still runs on, does not.
KNOWN_DLLS = {
    "advapi32.dll", "clbcatq.dll", "combase.dll", "comdlg32.dll", "coml2.dll", "difxapi.dll",
    "gdi32.dll", "imagehlp.dll", "imm32.dll", "kernel32.dll", "msctf.dll", "msvcrt.dll",
    "normaliz.dll", "nsi.dll", "ole32.dll", "oleaut32.dll", "psapi.dll", "rpcrt4.dll",
    "sechost.dll", "setupapi.dll", "shcore.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "wldap32.dll", "ws2_32.dll",
}

# The DLL each system assembly a manifest may depend on holds; the loader takes it from that
# assembly's own folder.
ASSEMBLY_DLLS = {
    "microsoft.windows.common-controls": "comctl32.dll",
    "microsoft.windows.gdiplus": "gdiplus.dll",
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
        self.entry_rva = struct.unpack_from("<I", data, optional + 16)[0]
        if magic == 0x10B:
            self.image_base, self.pointer_size = struct.unpack_from("<I", data, optional + 28)[0], 4
        else:
            self.image_base, self.pointer_size = struct.unpack_from("<Q", data, optional + 24)[0], 8
        directories = optional + (96 if magic == 0x10B else 112)
        self.import_rva = struct.unpack_from("<I", data, directories + 8)[0]
        self.resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        self.delay_import_rva = struct.unpack_from("<I", data, directories + 13 * 8)[0]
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

    def pointer(self, rva):
        """The pointer stored at the address; 0 in a section's uninitialised part."""
        for _, start, size, raw, raw_size in self.sections:
            if start <= rva < start + size:
                if rva - start + self.pointer_size > raw_size:
                    return 0
                form = "<I" if self.pointer_size == 4 else "<Q"
                return struct.unpack_from(form, self.data, raw + rva - start)[0]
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

    def symbols(self):
        """(name, rva) of the COFF symbols that belong to a section."""
        strings = self.symbol_table + 18 * self.symbol_count
        found, index = [], 0
        while index < self.symbol_count:
            at = self.symbol_table + 18 * index
            raw, value, section, _, _, aux = struct.unpack_from("<8sIhHBB", self.data, at)
            if raw[:4] == b"\0\0\0\0":
                start = strings + struct.unpack_from("<I", raw, 4)[0]
                name = self.data[start:self.data.index(b"\0", start)].decode("latin-1")
            else:
                name = raw.rstrip(b"\0").decode("latin-1")
            if 0 < section <= len(self.sections):
                found.append((name, self.sections[section - 1][1] + value))
            index += 1 + aux
        return found

    def delay_imported_dlls(self, descriptors):
        """The DLL names of the delay-import descriptors at these addresses (RVA-based ones, the
        only kind the delay-load helper reads)."""
        names = []
        for rva in descriptors:
            attributes, name, _, iat, names_table = struct.unpack_from(
                "<IIIII", self.data, self.offset(rva))
            if attributes != 1 or not iat or not names_table:
                raise ValueError(f"delay-import descriptor at {rva:#x} is not one")
            names.append(self.cstring(name))
        return names

    def delay_import_descriptors(self, debug):
        """Addresses of the delay-import descriptors: from the delay-import directory, or, since
        the GNU linker leaves that empty, from their symbols in the debug file."""
        if self.delay_import_rva:
            found, at = [], self.delay_import_rva
            while any(struct.unpack_from("<8I", self.data, self.offset(at))):
                found.append(at)
                at += 32
            return found
        if debug is None:
            return []
        return sorted(rva for name, rva in debug.symbols() if "DELAY_IMPORT_DESCRIPTOR_" in name)

    def manifest(self):
        """The text of the first RT_MANIFEST resource, or an empty one."""
        if not self.resource_rva:
            return ""
        base = self.offset(self.resource_rva)

        def entries(table):
            named, numbered = struct.unpack_from("<HH", self.data, base + table + 12)
            for i in range(named + numbered):
                ident, target = struct.unpack_from("<II", self.data, base + table + 16 + 8 * i)
                yield ident, target

        for ident, target in entries(0):
            if ident != 24 or not target & 0x80000000:  # RT_MANIFEST, a directory of names
                continue
            level = target & 0x7FFFFFFF
            while True:
                _, target = next(entries(level))
                if not target & 0x80000000:
                    break
                level = target & 0x7FFFFFFF
            rva, size = struct.unpack_from("<II", self.data, base + target)
            at = self.offset(rva)
            return self.data[at:at + size].decode("utf-8", errors="replace")
        return ""


# The entry that limits the DLL search, then runs the runtime's own (app/main.cpp).
ENTRY = "TovikEntry"
# The delay-load helper's hooks the program sets (services/delay_load_hook.cpp and
# delay_load_failure.cpp); the runtime's own are empty.
HOOKS = {
    "pfnDliNotifyHook2": "delay-load hook that loads from the system folder",
    "pfnDliFailureHook2": "delay-load failure hook",
}


def bare(symbol):
    """A C symbol's name without the underscores 32-bit names (and the hooks' own) begin with."""
    return symbol.lstrip("_")


def linkage_problems(pe, debug):
    """The entry point and the delay-load hooks, from the program and its debug file's symbols."""
    found = []
    symbols = debug.symbols()
    at_entry = sorted({name for name, rva in symbols if rva == pe.entry_rva})
    if not any(bare(name) == ENTRY for name in at_entry):
        here = ", ".join(at_entry) or f"{pe.entry_rva:#x}"
        found.append(f"its entry point is {here}, not {ENTRY}: the DLL search is not limited "
                     "before the runtime starts")
    names_at = {}
    for name, rva in symbols:
        names_at.setdefault(rva, []).append(name)
    for hook, what in HOOKS.items():
        where = [rva for name, rva in symbols if bare(name) == hook]
        if not where:
            found.append(f"the {what} is not linked in: no {hook}")
            continue
        target = pe.pointer(where[0])
        if not target:
            found.append(f"the {what} is not linked in: {hook} is the runtime's empty one")
        elif target - pe.image_base not in names_at:
            found.append(f"the {what} is not linked in: {hook} points to {target:#x}, no function")
    return found


def side_by_side_dlls(manifest):
    """The DLLs of the system assemblies the manifest depends on."""
    names = re.findall(r"<dependentAssembly>.*?<assemblyIdentity[^>]*?name=\"([^\"]+)\"",
                       manifest, flags=re.DOTALL)
    return {ASSEMBLY_DLLS[n.lower()] for n in names if n.lower() in ASSEMBLY_DLLS}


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
    bound = side_by_side_dlls(pe.manifest())
    searched = [d for d in dlls if d in SYSTEM_DLLS and d not in KNOWN_DLLS and d not in bound]
    if searched:
        found.append("imports DLLs that are not known DLLs, which Windows looks for in the "
                     "program's folder first: " + ", ".join(searched))
    early = [d for d in dlls if d in LOADED_ON_USE]
    if early:
        found.append("imports DLLs it should load on first use: " + ", ".join(early))
    debug_pe = None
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
        else:
            debug_pe = Pe(debug.read_bytes())
            if debug_pe.symbol_count == 0:
                found.append(f"{name} holds no symbols")
            else:
                found += linkage_problems(pe, debug_pe)
    try:
        delayed = [d.lower() for d in
                   pe.delay_imported_dlls(pe.delay_import_descriptors(debug_pe))]
    except (ValueError, struct.error) as error:
        delayed = []
        found.append(f"delay-import table unreadable: {error}")
    strange = [d for d in delayed if d not in SYSTEM_DLLS]
    if strange:
        found.append("delay-imports DLLs Windows does not bring: " + ", ".join(strange))
    return found, dlls, delayed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe", type=pathlib.Path)
    parser.add_argument("--max-bytes", type=int, default=0)
    parser.add_argument("--skip-missing", action="store_true")
    args = parser.parse_args()
    if args.skip_missing and not args.exe.is_file():
        print(f"{args.exe} is not built here")
        return 77
    found, dlls, delayed = problems(args.exe, args.max_bytes)
    for p in found:
        print(f"{args.exe}: {p}")
    if not found:
        print(f"{args.exe}: {args.exe.stat().st_size} bytes, stripped; imports "
              f"{', '.join(sorted(dlls))}; delay-imports {', '.join(sorted(delayed)) or 'none'}; "
              f"entry {ENTRY}; delay-load hooks linked in")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
