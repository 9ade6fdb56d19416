#!/usr/bin/env python3
"""tools/check_release.py on copies of built programs changed as a broken link would leave them:
the entry point the C runtime's own (as when the linker's entry symbol is missing) or the
delay-load failure hook the runtime's empty one. Each copy must fail, and the build as it is
must pass. A program that is not built here (the 32-bit release of another tree) is left out.

  tests/tools/check_release_test.py EXE...
"""
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
CHECK = ROOT / "tools" / "check_release.py"
sys.path.insert(0, str(ROOT / "tools"))
import check_release  # noqa: E402

PROGRAMS = []


def optional_header(data):
    return struct.unpack_from("<I", data, 0x3C)[0] + 24


def symbol(debug, name):
    """The address of the symbol of that bare name in the debug file."""
    for found, rva in check_release.Pe(debug).symbols():
        if check_release.bare(found) == name:
            return rva
    raise AssertionError(f"no symbol {name}")


class CheckReleaseTest(unittest.TestCase):
    def check(self, exe):
        return subprocess.run([sys.executable, str(CHECK), str(exe)], capture_output=True,
                              text=True)

    def copies(self, program):
        """A scratch folder holding the program and its debug file."""
        scratch = pathlib.Path(tempfile.mkdtemp(prefix="check-release-"))
        self.addCleanup(shutil.rmtree, scratch)
        shutil.copy(program, scratch / program.name)
        debug = program.with_name(program.name + ".debug")
        shutil.copy(debug, scratch / debug.name)
        return scratch / program.name, debug.read_bytes()

    def test_the_build_passes(self):
        for program in PROGRAMS:
            with self.subTest(program=str(program)):
                result = self.check(program)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertIn("entry TovikEntry", result.stdout)

    def test_the_runtimes_entry_point_fails(self):
        for program in PROGRAMS:
            with self.subTest(program=str(program)):
                exe, debug = self.copies(program)
                data = bytearray(exe.read_bytes())
                struct.pack_into("<I", data, optional_header(data) + 16,
                                 symbol(debug, "WinMainCRTStartup"))
                exe.write_bytes(bytes(data))
                result = self.check(exe)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn("WinMainCRTStartup", result.stdout)
                self.assertIn("not TovikEntry", result.stdout)

    def test_the_runtimes_empty_failure_hook_fails(self):
        for program in PROGRAMS:
            with self.subTest(program=str(program)):
                exe, debug = self.copies(program)
                data = bytearray(exe.read_bytes())
                pe = check_release.Pe(bytes(data))
                rva = symbol(debug, "pfnDliFailureHook2")
                for _, start, size, raw, _ in pe.sections:
                    if start <= rva < start + size:
                        at = raw + rva - start
                        data[at:at + pe.pointer_size] = bytes(pe.pointer_size)
                exe.write_bytes(bytes(data))
                result = self.check(exe)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn("delay-load failure hook is not linked in", result.stdout)


if __name__ == "__main__":
    PROGRAMS.extend(pathlib.Path(p) for p in sys.argv[1:] if pathlib.Path(p).is_file())
    if not PROGRAMS:
        sys.exit("no program to check")
    unittest.main(argv=sys.argv[:1])
