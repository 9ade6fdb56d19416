#!/usr/bin/env python3
"""Fails when code that worker threads run keeps a function-level static that exit destroys.

  tools/check_exit_statics.py SOURCE_ROOT BUILD_DIR [BUILD_DIR...]

The update check and download run on threads of their own, which may still be inside the
services when the process's exit destroys its statics; a function-level static with a destructor
is then read after its destruction. Which statics have one is the compiler's knowledge, not a
pattern in the source: it registers a static's destruction with atexit from inside the function
that first reaches it, while a namespace-level object is registered by the file's static
initialiser. So this reads the objects a build made of the watched sources (services/*.cpp and
app/update*.cpp) and names every function in them that calls atexit. A watched source without
an object is an error too: a check that read nothing would pass.
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys

WATCHED = [("services", "*.cpp"), ("app", "update*.cpp")]
OBJECT_SUFFIXES = (".obj", ".o")
# The exit-time registrations: GCC for MinGW calls atexit (_atexit in 32-bit objects);
# __cxa_atexit where that ABI is chosen.
REGISTRATION = re.compile(r"\s_{0,2}(atexit|cxa_atexit)$")
FUNCTION = re.compile(r"^[0-9a-f]+ <(.+)>:$")
# What registers namespace-level objects: the file's static initialiser.
INITIALISER = re.compile(r"^_?(_GLOBAL__sub_I_|__static_initialization_and_destruction_)")


def objdump_tool():
    for name in (os.environ.get("OBJDUMP"), "x86_64-w64-mingw32-objdump", "objdump"):
        if name and shutil.which(name):
            return name
    raise SystemExit("no objdump found (set OBJDUMP)")


def watched_sources(root):
    sources = []
    for folder, pattern in WATCHED:
        sources += sorted((root / folder).glob(pattern))
    return [source.relative_to(root).as_posix() for source in sources]


def objects_by_source(build_dirs):
    """Objects under each build dir, keyed by (source folder, source name): CMake puts the
    object of LIST/SUB/NAME, for the CMakeLists.txt in LIST, at LIST/CMakeFiles/TARGET.dir/SUB/
    NAME.obj below its build dir."""
    found = {}
    for build in build_dirs:
        for directory, _, files in os.walk(build):
            parts = pathlib.Path(directory).relative_to(build).parts
            if "CMakeFiles" not in parts:
                continue
            cut = parts.index("CMakeFiles")
            if len(parts) < cut + 2 or not parts[cut + 1].endswith(".dir"):
                continue
            folder = "/".join(parts[:cut] + parts[cut + 2:])
            for name in files:
                if name.endswith(OBJECT_SUFFIXES):
                    source = name[:name.rindex(".")]
                    found.setdefault((folder, source), []).append(pathlib.Path(directory) / name)
    return found


def registering_functions(objdump, obj):
    """The functions of an object that register an exit-time destructor, demangled."""
    listing = subprocess.run([objdump, "-dr", "-C", "--no-show-raw-insn", str(obj)],
                             check=True, capture_output=True, text=True).stdout
    function = None
    registering = []
    for line in listing.splitlines():
        start = FUNCTION.match(line)
        if start:
            function = start.group(1)
        elif function and REGISTRATION.search(line) and not INITIALISER.match(function):
            if function not in registering:
                registering.append(function)
    return registering


def exit_statics(root, build_dirs, objdump):
    """(findings, errors): a line per function that registers a destructor to run at exit (a
    static of its own that has one, or a direct atexit call), a line per watched source that no
    build dir holds an object of."""
    objects = objects_by_source(build_dirs)
    findings, errors = [], []
    for source in watched_sources(root):
        folder, _, name = source.rpartition("/")
        made = objects.get((folder, name), [])
        if not made:
            errors.append(f"{source}: no object in {', '.join(map(str, build_dirs))} (not built?)")
        for obj in made:
            for function in registering_functions(objdump, obj):
                findings.append(f"{source}: {function} has exit destroy a static of its own "
                                f"({obj})")
    return findings, errors


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2].strip())
        return 2
    root = pathlib.Path(argv[1])
    build_dirs = [pathlib.Path(b) for b in argv[2:]]
    findings, errors = exit_statics(root, build_dirs, objdump_tool())
    for line in errors + findings:
        print(line)
    if findings:
        print(f"{len(findings)} function-level static(s) with a destructor in code worker threads "
              "run: use a literal, a trivially destructible value, or build it per call")
    return 1 if findings or errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
