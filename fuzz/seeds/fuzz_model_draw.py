#!/usr/bin/env python3
# Writes the model draw driver's seeds into the folder given. A seed is the geometry
# layout (its u16 length, then the nodes in host order: i32 opcode, i32 offset of the
# next node, the opcode's fields), the u8 vertex count of the "_VTX" resource, and the
# "QZMO" payload, little-endian: geometry type, triangle and vertex counts (u16), flags
# for layout, vertices and display list, a u16 texture count, flags for bones,
# collision, shapes, camera areas, meshes, vertex bone map and texture animation; then
# the vertex header (12 u16), the display list (u32 command count, two u32 words, the
# commands as two u32 words each), the textures (u16 format, width and height bytes,
# u16 palette colours, u32 data offset), the u32 texture byte count and the bytes, and
# the sections the flags name.
import struct
import sys

from seed_files import write_seeds

LOAD_LIST, BRANCH = 3, 12


def node(opcode, next_offset, fields):
    return struct.pack("<ii", opcode, next_offset) + fields


def load_list(index, next_offset=0):
    return node(LOAD_LIST, next_offset, struct.pack("<h2x", index)) + bytes(4)


def layout_with_branch():
    """A list loaded, then a branch node whose one child loads a second list."""
    first = load_list(0, next_offset=16)
    branch = node(BRANCH, 0, struct.pack("<h2xi", 1, 16))
    return first + branch + load_list(1)


def commands(*words):
    return b"".join(struct.pack("<II", w0, w1) for w0, w1 in words)


DRAW = [(0xE7000000, 0), (0xFD100000, 0x02000000), (0x04002010, 0x04000000), (0xBF000000, 0x00000A14),
        (0xB8000000, 0)]


def payload(geo=True, vertices=8, draw=DRAW, textures=1, collision=False, meshes=False, claimed=None):
    flags = struct.pack("<HHH", 7, 1, vertices) + bytes([geo, vertices > 0, draw is not None])
    flags += struct.pack("<H", textures) + bytes([0, collision, 0, 0, meshes, 0, 0])
    body = b""
    if vertices:
        body += struct.pack("<12H", 0, 0, 0, 0, 0, 0, 100, 100, 100, 50, vertices, 0)
    if draw is not None:
        body += struct.pack("<III", len(draw) if claimed is None else claimed, 0xABCD, 0) + commands(*draw)
    texels = bytes(range(32))
    body += b"".join(struct.pack("<HBBHI", 0x04, 4, 4, 0, 0) for _ in range(textures))
    body += struct.pack("<I", len(texels) if textures else 0) + (texels if textures else b"")
    if collision:
        body += struct.pack("<8hHHH", -1, 0, -1, 0, 0, 0, 2, 2, 100, 1, 1) + struct.pack("<HH", 0, 1)
        body += struct.pack("<4hI", 0, 1, 2, 0, 0)
    if meshes:
        body += struct.pack("<HHH3H", 1, 9, 3, 0, 1, 2)
    return flags + body


def seed(layout, vertex_count, model):
    return struct.pack("<H", len(layout)) + layout + bytes([vertex_count]) + model


def main():
    out = sys.argv[1]
    seeds = {
        "one-list-drawn": seed(load_list(0), 8, payload()),
        "branch-with-collision-and-meshes": seed(layout_with_branch(), 8, payload(collision=True, meshes=True)),
        "no-textures": seed(load_list(0), 4, payload(textures=0, vertices=4)),
        "no-layout": seed(b"", 8, payload(geo=False)),
        "list-index-past-the-lists": seed(load_list(40), 8, payload()),
        "next-node-outside": seed(load_list(0, next_offset=4096), 8, payload()),
        "vertex-past-the-block": seed(load_list(0), 1, payload(vertices=1)),
        "commands-claim-more": seed(load_list(0), 8, payload(claimed=0x10000000)),
        "summary-alone": seed(load_list(0), 0, payload()[:8]),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
