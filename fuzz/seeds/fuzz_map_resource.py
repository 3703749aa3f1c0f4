#!/usr/bin/env python3
# Writes the map resource driver's seeds into the folder given. A seed is a "QZMP"
# entry: the 64-byte resource header (byte 0 set for big-endian values) and then the
# cell count, the six bounds (three minimum corners, three maximum), per cell a packed
# word, its node props (a count, 28 bytes each) and props (a count, 12 bytes each),
# then the cameras (a count; the index, the type and the type's 4-byte slots) and the
# lights (a count; three floats, two floats and three i32 each).
import struct
import sys

from seed_files import write_seeds

# The body slots of camera types 0 to 4.
CAMERA_SLOTS = [0, 11, 6, 13, 1]


def header(big_endian=False):
    return bytes([1 if big_endian else 0, 0, 0, 0]) + b"PMZQ" + struct.pack("<iQ", 0, 0) + b"\x00" * 44


def node(order, x, y, z, ident):
    return struct.pack(order + "hhhHBBHBBHIHHBBBB", x, y, z, 40, 3, 1, ident, 7, 0, 90, 100, 5, 6, 1, 0, 2, 1)


def cell(order, nodes, props):
    return (struct.pack(order + "II", 0x12345678, len(nodes)) + b"".join(nodes) +
            struct.pack(order + "I", len(props)) + b"".join(props))


def camera(order, index, kind):
    slots = [struct.unpack(order + "I", struct.pack(order + "f", 1.5 * s))[0] for s in range(CAMERA_SLOTS[kind])]
    return struct.pack(order + "HB", index, kind) + b"".join(struct.pack(order + "I", s) for s in slots)


def light(order):
    return struct.pack(order + "3f2f3i", 10.0, -20.0, 30.0, 100.0, 400.0, 255, 128, 0)


def entry(bounds, cells, cameras=(), lights=(), big_endian=False, count=None):
    order = ">" if big_endian else "<"
    return (header(big_endian) + struct.pack(order + "I6i", len(cells) if count is None else count, *bounds) +
            b"".join(cells) + struct.pack(order + "I", len(cameras)) + b"".join(cameras) +
            struct.pack(order + "I", len(lights)) + b"".join(lights))


def seeds_of(order, big_endian):
    prop = bytes(range(12))
    two_cells = [cell(order, [node(order, 1, 2, 3, 0x40), node(order, -5, 0, 9, 0x41)], [prop]), cell(order, [], [])]
    cameras = [camera(order, i, kind) for i, kind in enumerate(range(5))]
    return {
        "two-cells-all-cameras-a-light": entry([0, 0, 0, 1, 0, 0], two_cells, cameras, [light(order)], big_endian),
        "no-cells-cameras-only": entry([0, 0, 0, -1, -1, -1], [], cameras[1:3], [], big_endian),
        "unknown-camera-type": entry([0, 0, 0, 0, 0, 0], [cell(order, [], [])],
                                     [struct.pack(order + "HB", 0, 9)], [light(order)], big_endian),
        "cells-past-the-bounds": entry([0, 0, 0, 0, 0, 0], two_cells, big_endian=big_endian),
        "bounds-past-int32": entry([-2**31, -2**31, 0, 2**31 - 1, 2**31 - 1, 0], [], big_endian=big_endian, count=1),
        "cell-cut-short": entry([0, 0, 0, 1, 0, 0], two_cells, big_endian=big_endian)[:64 + 28 + 20],
    }


def main():
    out = sys.argv[1]
    seeds = {"little-" + k: v for k, v in seeds_of("<", False).items()}
    seeds.update({"big-" + k: v for k, v in seeds_of(">", True).items()})
    seeds["header-alone"] = header()
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
