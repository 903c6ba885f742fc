#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer it may not use.

Usage: check_layers.py <source root>

Every C/C++ file under the layers' folders is read; each #include "path" is
resolved from the source root (or, when a file of that name lies beside the
includer, from the includer's folder) and the header's layer must be one the
includer's layer may use. The table below is the one platform/README.md
describes; change both together.
"""
import os
import re
import sys

# The platform's layers, lowest first: each may use those before it.
PLATFORM = ["platform/base", "platform/api", "platform/kernel", "platform/gdi", "platform/core",
            "platform/controls", "platform/shell"]


def below(layer):
    return set(PLATFORM[:PLATFORM.index(layer) + 1])


# layer -> the layers whose headers it may include (itself included).
ALLOWED = {layer: below(layer) for layer in PLATFORM}
ALLOWED.update({
    # The device executable sits on every platform layer, never on a program.
    "platform/device": below("platform/shell") | {"platform/device"},
    # The class library programs are written with: the public API only.
    "platform/afx": {"platform/api", "platform/afx"},
    # The cycle model: the public API and the class library's growable array.
    "model": {"platform/api", "platform/afx", "model"},
    # The language modules' texts and resource records.
    "lang": {"platform/api", "lang"},
    # The program module: the view and the application shell are compiled
    # into one module. The view draws from the state it is handed and never
    # reaches up into the application; the frame window holds the view.
    "view": {"platform/api", "platform/afx", "model", "lang", "view"},
    "app": {"platform/api", "platform/afx", "model", "lang", "view", "app"},
    # The Today item: the public API and the model's plug-in build.
    "today": {"platform/api", "model", "today"},
    # The data tool reads a device folder on the host: the kernel's device
    # paths, hive format and settings.
    "tools": {"platform/api", "platform/kernel", "model", "tools"},
})
# The dependency-free headers of platform/base may be used by every folder.
for layer in list(ALLOWED):
    ALLOWED[layer].add("platform/base")
# Tests, fuzz targets and benchmarks may reach any layer.
ANY = {"tests", "fuzz", "bench", "packaging"}
LAYERS = sorted(list(ALLOWED) + list(ANY), key=len, reverse=True)

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")


def layer_of(path):
    for layer in LAYERS:
        if path == layer or path.startswith(layer + "/"):
            return layer
    return None


def check(root):
    faults = []
    for folder, dirs, files in os.walk(root):
        rel_folder = os.path.relpath(folder, root).replace(os.sep, "/")
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        if rel_folder == ".":
            dirs[:] = [d for d in dirs if layer_of(d) or d == "platform"]
            continue
        own = layer_of(rel_folder)
        if own is None or own in ANY:
            continue
        for name in sorted(files):
            if not name.endswith(SUFFIXES):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for number, line in enumerate(text.split("\n"), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                beside = os.path.normpath(os.path.join(rel_folder, target)).replace(os.sep, "/")
                if os.path.exists(os.path.join(root, beside)):
                    resolved = beside
                else:
                    resolved = target
                theirs = layer_of(resolved)
                if theirs is None:
                    faults.append(f"{rel_folder}/{name}:{number}: includes \"{target}\", which lies in no layer")
                elif theirs not in ALLOWED[own]:
                    faults.append(f"{rel_folder}/{name}:{number}: {own} includes \"{target}\" of {theirs}, "
                                  f"a layer it may not use")
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) across layers; see platform/README.md for who may use whom")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
