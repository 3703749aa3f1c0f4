#!/usr/bin/env python3
# Writes the map-setup driver's seeds into the folder given. A seed is the grid's
# bounds (three i8 minimum corners, % 4, and three u8 extents, % 4), then the setup's
# cube section (host byte order) after its tag 1: per range tag 1 and two corners of
# three i32, then per cube its contents up to tag 1: tag 0 and six skipped words, tag 2
# and three words (the cube's close), or tag 3 and its node props (tag 10, a count
# byte, tag 11 and 20 bytes each) and props (tag 8, a count byte, tag 9 and 12 bytes
# each); a 0 ends the section.
import struct
import sys

from seed_files import write_seeds


def props(nodes, records):
    data = bytes([3])
    if nodes:
        data += bytes([10, len(nodes), 11]) + b"".join(nodes)
    if records:
        data += bytes([8, len(records), 9]) + b"".join(records)
    return data


def node(kind, x, y, z):
    return struct.pack("<hhhHHHII", x, y, z, kind, 0x1A, 40, 0x00010000, 0)


def prop(sprite, x, y, z):
    return struct.pack("<HhhhHH", sprite, x, y, z, 0x0400, 0x2001)


def cube_range(first, second, cubes):
    return bytes([1]) + struct.pack("<3i3i", *first, *second) + b"".join(cubes)


def seed(bounds, section):
    return bytes(bounds) + bytes([1]) + section + bytes([0])


def main():
    out = sys.argv[1]
    full = props([node(0x12, 100, 0, -50), node(0x34, -20, 10, 5)], [prop(14, 0, 0, 0), prop(700, 10, 20, 30)])
    seeds = {
        "two-cubes-with-props": seed([0, 0, 0, 1, 0, 0],
                                     cube_range((0, 0, 0), (1, 0, 0), [full + bytes([1]), bytes([1])])),
        "skips-and-a-close": seed([255, 255, 255, 2, 2, 2], cube_range(
            (-1, -1, -1), (-1, -1, 0), [bytes([0]) + bytes(24) + bytes([1]), bytes([2]) + bytes(12)])),
        "range-outside-the-grid": seed([0, 0, 0, 0, 0, 0],
                                       cube_range((20, 20, 20), (20, 20, 20), [props([node(1, 0, 0, 0)], []) +
                                                                               bytes([1])])),
        "empty-range": seed([0, 0, 0, 3, 3, 3], cube_range((2, 0, 0), (1, 0, 0), [])),
        "huge-range-short-stream": seed([0, 0, 0, 1, 1, 1], cube_range((0, 0, 0), (100000, 100000, 100000),
                                                                       [bytes([1])] * 3)),
        "count-past-the-records": seed([0, 0, 0, 0, 0, 0], cube_range((0, 0, 0), (0, 0, 0),
                                                                      [bytes([3, 10, 200, 11]) + node(1, 0, 0, 0)])),
        "unknown-tag": seed([0, 0, 0, 0, 0, 0], cube_range((0, 0, 0), (0, 0, 0), [bytes([7])])),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
