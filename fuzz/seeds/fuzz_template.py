#!/usr/bin/env python3
# Writes the shader-template driver's seeds into the folder given: the program's own
# templates and their includes, as the back-ends read them.
import os
import shutil
import sys

SHADERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "libquillon", "assets", "shaders")


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for folder, _, files in os.walk(SHADERS):
        for name in files:
            relative = os.path.relpath(os.path.join(folder, name), SHADERS)
            shutil.copyfile(os.path.join(folder, name), os.path.join(out, "seed-" + relative.replace(os.sep, "-")))


if __name__ == "__main__":
    main()
