#!/usr/bin/env python3
# Writes the interlaced-PNG driver's seeds into the folder given. A seed is the width
# and height bytes (1 + value % 64), the palette length byte (1 + value), the u16
# position and the byte of one flip in the finished file (0: none), then the indices
# row by row.
import struct
import sys

from seed_files import write_seeds


def seed(width, height, entries, indices, flip_at=0, flip=0):
    return bytes([width - 1, height - 1, entries - 1]) + struct.pack("<HB", flip_at, flip) + bytes(indices)


def main():
    out = sys.argv[1]
    seeds = {
        "eight-by-eight": seed(8, 8, 16, [(x + y) % 16 for y in range(8) for x in range(8)]),
        "one-pixel": seed(1, 1, 1, [0]),
        "odd-size-past-the-palette": seed(13, 5, 4, [(x * 7 + y) % 9 for y in range(5) for x in range(13)]),
        "flipped-header": seed(8, 8, 16, [x % 16 for x in range(64)], flip_at=20, flip=0x40),
        "flipped-data": seed(16, 16, 256, [x % 256 for x in range(256)], flip_at=70, flip=0x01),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
