#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

  tools/check_layers.py [source root]

The layers, lowest first; a file may include its own layer and those below it. The CMake
libraries link the same way, so an upward include would also be a link the build lacks: this
check names the include before the linker complains about a missing symbol, or never does
because the symbol happened to be inline.
"""
import pathlib
import re
import sys

LAYERS = ["services", "graphics", "ui/core", "ui/render", "ui/controls", "ui/window", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(path):
    """The index of the layer that holds `path` (a path below the root), or None."""
    folder = str(pathlib.PurePosixPath(path).parent)
    return LAYERS.index(folder) if folder in LAYERS else None


def upward_includes(root):
    found = []
    for layer in LAYERS:
        for source in sorted((root / layer).glob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            own = LAYERS.index(layer)
            text = source.read_text(encoding="utf-8", errors="replace")
            for header in INCLUDE.findall(text):
                target = layer_of(header)
                if target is not None and target > own:
                    found.append(f"{layer}/{source.name} includes {header} ({LAYERS[target]} "
                                 f"is above {layer})")
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    found = upward_includes(root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} upward include(s); the layers, lowest first: {', '.join(LAYERS)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
