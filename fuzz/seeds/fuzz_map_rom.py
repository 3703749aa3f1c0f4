#!/usr/bin/env python3
# Writes the ROM map driver's seeds into the folder given. A seed is a map file as
# the ROM holds it, big-endian, a run of chunks ended by 0: chunk 1 the cells (tag 1,
# six i32 bounds, per cell its tags up to 1: 3 and its node props (10, a count, 11
# and 20 bytes each) and props (8, a count, 9 and 12 bytes each), 0 and 24 skipped
# bytes, 2 and 12; a 0 after the last cell), chunk 3 the cameras (1, a u16 index, 2,
# the type, then sub-records up to 0), chunk 4 the lights (1; 2 and three floats, 3
# and two, 4 and three i32), each section ended by 0.
import struct
import sys

from seed_files import write_seeds


def node_props(nodes, kind=10):
    return bytes([kind, len(nodes), 11 if kind == 10 else 7]) + b"".join(nodes)


def node(x, y, z, ident):
    return struct.pack(">hhhHHBBII", x, y, z, 0x0203, ident, 7, 0, 0x00640000, 0x00100020)


def props(records):
    return bytes([8, len(records), 9]) + b"".join(records)


def cells(bounds, bodies, end=b"\x00"):
    return bytes([1, 1]) + struct.pack(">6i", *bounds) + b"".join(bodies) + end


def floats(*values):
    return struct.pack(">%df" % len(values), *values)


def camera(index, kind, records):
    return bytes([1]) + struct.pack(">H", index) + bytes([2, kind]) + b"".join(records) + (b"\x00" if kind else b"")


def cameras(nodes):
    return bytes([3]) + b"".join(nodes) + b"\x00"


def light(position, fade, colour):
    return bytes([1, 2]) + floats(*position) + bytes([3]) + floats(*fade) + bytes([4]) + struct.pack(">3i", *colour)


def lights(entries):
    return bytes([4]) + b"".join(entries) + b"\x00"


def main():
    out = sys.argv[1]
    full_cell = bytes([3]) + node_props([node(10, 20, 30, 5), node(-1, 0, 1, 6)]) + props([bytes(range(12))])
    every_camera = [
        camera(0, 0, []),
        camera(1, 1, [b"\x01" + floats(1, 2, 3), b"\x02" + floats(4, 5), b"\x03" + floats(6, 7),
                      b"\x04" + floats(8, 9, 10), b"\x05" + struct.pack(">I", 3)]),
        camera(2, 2, [b"\x01" + floats(1, 2, 3), b"\x02" + floats(4, 5, 6)]),
        camera(3, 3, [b"\x01" + floats(1, 2, 3), b"\x02" + floats(4, 5), b"\x03" + floats(6, 7),
                      b"\x06" + floats(8, 9), b"\x04" + floats(10, 11, 12), b"\x05" + struct.pack(">I", 1)]),
        camera(4, 4, [b"\x01" + struct.pack(">I", 2)]),
    ]
    two_cells = cells([0, 0, 0, 0, 0, 1], [full_cell + b"\x00" + bytes(24) + b"\x01", b"\x02" + bytes(12) + b"\x01"])
    one_light = lights([light((1, 2, 3), (100, 500), (255, 200, 100))])
    seeds = {
        "cells-cameras-lights": two_cells + cameras(every_camera) + one_light + b"\x00",
        "other-node-form": cells([0, 0, 0, 0, 0, 0], [bytes([3]) + node_props([bytes(12)], kind=6) + b"\x01"]) +
                           b"\x00",
        "empty-cell-and-chunk-2": cells([5, 5, 5, 5, 5, 5], [b"\x03\x01"]) + b"\x02" + one_light + b"\x00",
        "unknown-sub-marker": cameras([camera(0, 1, [b"\x07" + floats(1)])]) + b"\x00",
        "unknown-camera-type": cameras([camera(0, 9, [b"\x01"])]) + b"\x00",
        "wrong-light-marker": bytes([4, 1, 2]) + floats(1, 2, 3) + b"\x09" + b"\x00",
        "grid-past-the-limit": cells([-2**31, -2**31, -2**31, 2**31 - 1, 2**31 - 1, 2**31 - 1], [], b"") + b"\x00",
        "cells-cut-short": two_cells[:40],
        "unknown-chunk": b"\x07",
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
