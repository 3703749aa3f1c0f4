#!/usr/bin/env python3
# Writes the collision block driver's seeds into the folder given. A seed holds, in
# host (little-endian) order: the vertex list header (20 reserved bytes, a u16 vertex
# count, an i16 extent) and its 24-byte vertices (three floats, i16 unused, two i16
# texture coordinates, four colour bytes, i16 pad); the queries' mask (u32), radius
# (float), bisection steps (u8), segment start and end, float box and integer box
# (three each); then the block: a 24-byte header (i16 minimum and maximum grid
# indexes, y and z strides, u16 cube count, i16 cube edge, u16 triangle count, two
# reserved bytes), its cubes (u16 first triangle, u16 count) and its triangles (three
# i16 vertex indexes, i16 unused, u32 surface flags).
import struct
import sys

from seed_files import write_seeds

# A floor of two triangles at y = 0 over x and z from -100 to 100, and a wall at x = 50.
FLOOR = [(-100, 0, -100), (100, 0, -100), (100, 0, 100), (-100, 0, 100), (50, 0, -100), (50, 200, -100),
         (50, 200, 100)]
FLOOR_TRIS = [((0, 1, 2), 0), ((0, 2, 3), 0x10000), ((4, 5, 6), 0x2)]


def vertex_list(points, count=None):
    head = bytes(20) + struct.pack("<Hh", len(points) if count is None else count, 200)
    return head + b"".join(struct.pack("<3fhhhBBBBh", x, y, z, 0, 0, 0, 255, 255, 255, 255, 0) for x, y, z in points)


def queries(mask=0, radius=10.0, steps=4, start=(10, 50, 10), end=(10, -50, 10)):
    return (struct.pack("<IfB", mask, radius, steps) + struct.pack("<3f3f", *start, *end) +
            struct.pack("<3f3f", -50, -10, -50, 50, 10, 50) + struct.pack("<3i3i", -1, 0, -1, 0, 0, 0))


def block(cubes, tris, minimum=(-1, 0, -1), maximum=(0, 0, 0), strides=(2, 2), scale=100, tri_count=None):
    head = struct.pack("<3h3hhhHhH2x", *minimum, *maximum, *strides, len(cubes), scale,
                       len(tris) if tri_count is None else tri_count)
    return (head + b"".join(struct.pack("<HH", first, count) for first, count in cubes) +
            b"".join(struct.pack("<3hhI", *index, 0, flags) for index, flags in tris))


def main():
    out = sys.argv[1]
    grid = [(0, 3)] * 4
    floor = vertex_list(FLOOR)
    seeds = {
        "grid-floor-and-wall": floor + queries() + block(grid, FLOOR_TRIS),
        "sideways-into-the-wall": floor + queries(start=(0, 20, 0), end=(90, 20, 0), radius=15) +
                                  block(grid, FLOOR_TRIS),
        "masked-out": floor + queries(mask=0x2) + block(grid, FLOOR_TRIS),
        "single-cube": floor + queries(steps=7) + block([(0, 3)], FLOOR_TRIS, scale=0),
        "grid-outside-its-cubes": floor + queries() + block(grid, FLOOR_TRIS, maximum=(5, 5, 5)),
        "cube-past-the-triangles": floor + queries() + block([(2, 9)] * 4, FLOOR_TRIS),
        "index-past-the-vertices": vertex_list(FLOOR[:2]) + queries() +
                                   block(grid, [((0, 1, 6), 0), ((-1, 0, 1), 0)]),
        "counts-past-the-block": floor + queries() + block(grid, FLOOR_TRIS, tri_count=0xFFFF),
        "no-cubes": floor + queries() + block([], FLOOR_TRIS),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
