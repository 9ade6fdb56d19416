#!/usr/bin/env python3
"""Makes a delay-import library for a system DLL from the toolchain's own import library.

  tools/make_delay_import_lib.py NM DLLTOOL BITS IMPORT_LIB DLL_NAME OUTPUT

BITS is 32 or 64, the target's pointer size.

A program linked against OUTPUT instead of IMPORT_LIB does not name the DLL in its import
table: the DLL is loaded on the first call into it, by the delay-load helper, after the
program has limited where DLLs are looked for. The exports are read from IMPORT_LIB, so the
two libraries offer the same functions under the same symbol names.
"""
import pathlib
import subprocess
import sys
import tempfile


def exports(nm, import_lib, bits):
    """The DLL's exports as a .def file names them: without the 32-bit underscore, with the
    stdcall @N that `dlltool -k` strips again from the name looked up at run time."""
    listing = subprocess.run([nm, import_lib], check=True, capture_output=True, text=True).stdout
    symbols = [line.split()[-1] for line in listing.splitlines() if " I __imp_" in line]
    names = set()
    for symbol in symbols:
        name = symbol[len("__imp_"):]
        # 32-bit C symbols carry a leading underscore (__imp__Name@4); fastcall ones (@Name@4)
        # and every 64-bit one do not.
        if bits == "32" and name.startswith("_"):
            name = name[1:]
        names.add(name)
    return sorted(names)


def main():
    nm, dlltool, bits, import_lib, dll, output = sys.argv[1:7]
    names = exports(nm, import_lib, bits)
    if not names:
        print(f"{import_lib}: no exports found", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory() as scratch:
        definition = pathlib.Path(scratch) / "exports.def"
        definition.write_text(f"LIBRARY {dll}\nEXPORTS\n" + "".join(n + "\n" for n in names))
        pathlib.Path(output).parent.mkdir(parents=True, exist_ok=True)
        subprocess.run([dlltool, "-k", "--input-def", str(definition), "--dllname", dll,
                        "--output-delaylib", output], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
