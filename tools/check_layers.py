#!/usr/bin/env python3
"""Checks that the native code's layers reach only down.

Every `#include "folder/..."` line under the source root is an edge from the
including file's folder to the included one; an edge that the table below does
not allow, or a folder the table does not know, is printed and makes the exit
status 1. src/CMakeLists.txt links the layer libraries in the same order.

    check_layers.py [source root, default: src beside this script's folder]
"""

import pathlib
import re
import sys

# Each layer: its folders and the layers right below it that it stands on.
# A layer may include its own folders and everything its lower layers may.
LAYERS = {
    "base": (["base"], []),
    "shell": (["shell"], ["base"]),
    "config": (["config"], ["shell"]),
    "fetch": (["fetch"], ["config"]),
    "windows": (["windows"], ["config"]),
    "speech": (["tts", "lang_detect"], ["fetch"]),
    # The main hotkey's command shows the translator.
    "desktop": (["utils", "insertion", "writing", "ax_context", "screenshot"], ["windows"]),
    "tray": (["tray"], ["desktop"]),
    "main": (["main"], ["tray", "speech"]),
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c"}


def reachable_folders(layers):
    """Folder -> the folders it may include, from the table."""
    memo = {}

    def below(layer, path=()):
        if layer in path:
            raise SystemExit("the layer table has a cycle through " + layer)
        if layer not in memo:
            folders, uses = layers[layer]
            reach = set(folders)
            for lower in uses:
                reach |= below(lower, path + (layer,))
            memo[layer] = reach
        return memo[layer]

    allowed = {}
    for layer, (folders, _) in layers.items():
        for folder in folders:
            allowed[folder] = below(layer)
    return allowed


def violations(root, layers=LAYERS):
    """The offending lines under `root`, as readable sentences."""
    root = pathlib.Path(root)
    allowed = reachable_folders(layers)
    found = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(root)
        folder = relative.parts[0] if len(relative.parts) > 1 else None
        if folder not in allowed:
            found.append(f"{relative}: the folder {folder or '(top)'} is in no layer")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if match and match.group(1) not in allowed[folder]:
                found.append(f"{relative}:{number}: {folder} may not include {match.group(1)}/ ({line.strip()})")
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    found = violations(root)
    for sentence in found:
        print(sentence)
    if found:
        print(f"{len(found)} include edge(s) break the layer order")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
