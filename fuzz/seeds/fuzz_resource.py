#!/usr/bin/env python3
# Writes the resource driver's seeds into the folder given: graphics entries behind the
# 64-byte resource header (textures of both versions, vertices, a matrix, display lists
# of two microcode families) and XML entries (a vertex list, a display list).
import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from seed_files import write_seeds  # noqa: E402
from fuzz_gui_textures import texture  # noqa: E402


def header(kind, version=0):
    return b"\x00\x00\x00\x00" + kind[::-1] + struct.pack("<iQ", version, 0) + b"\x00" * 44


def vertices(count):
    body = b"".join(struct.pack("<hhhHhh", i, -i, 2 * i, 0, 32 * i, 16) + bytes([255, i, 0, 255])
                    for i in range(count))
    return header(b"OVTX") + struct.pack("<I", count) + body


def display_list(microcode, commands):
    body = bytes([microcode]) + b"\x00" * 7
    return header(b"ODLT") + body + b"".join(struct.pack("<II", w0, w1) for w0, w1 in commands)


def main():
    out = sys.argv[1]
    seeds = {
        "texture-v0": texture(2, 4, 2, b"\xf8\x01" * 8),
        "texture-v1": texture(1, 2, 2, b"\x11\x22\x33\x44" * 4, version=1, flags=1),
        "texture-claims-more": texture(1, 64, 64, b"\x00" * 8)[:-8] + struct.pack("<I", 0xFFFFFFFF),
        "vertices": vertices(3),
        "vertices-count-too-large": vertices(1)[:64] + struct.pack("<I", 0x7FFFFFFF) + vertices(1)[68:],
        "matrix": header(b"OMTX") + struct.pack("<16f", *[1.0 if i % 5 == 0 else 0.0 for i in range(16)]),
        "display-list-dialect-2": display_list(2, [(0xE7000000, 0), (0x06000000, 0x01000000), (0xB8000000, 0)]),
        "display-list-dialect-4": display_list(4, [(0xE7000000, 0), (0x33000000, 0), (0x12345678, 0x9ABCDEF0),
                                                (0xDF000000, 0)]),
        "display-list-unended": display_list(4, [(0xE7000000, 0)] * 4),
        "vertex-xml": b'<Vertex Version="0"><Vtx X="1" Y="2" Z="3" S="0" T="0" R="255" G="0" B="0" A="255"/></Vertex>',
        "display-list-xml": b'<DisplayList Version="0"><PipeSync/><SetFillColor C="7"/>'
                            b'<CallDisplayList Path="objects/box"/><EndDisplayList/></DisplayList>',
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
