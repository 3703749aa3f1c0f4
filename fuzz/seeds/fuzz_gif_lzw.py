#!/usr/bin/env python3
# Writes the GIF-LZW driver's seeds into the folder given. A seed is the width and
# height bytes (1 + value), the minimum code size byte (2 + value % 7), the u16 place
# where the codes are cut (0: not at all), the u16 position and the byte of one flip in
# the finished file (0: none), then the pixels.
import struct
import sys

from seed_files import write_seeds


def seed(width, height, minimum, pixels, cut=0, flip_at=0, flip=0):
    return bytes([width - 1, height - 1, minimum - 2]) + struct.pack("<HHB", cut, flip_at, flip) + bytes(pixels)


def main():
    out = sys.argv[1]
    seeds = {
        "stripes": seed(16, 16, 2, [(x // 4) % 4 for x in range(256)]),
        "noise-eight-bit": seed(32, 32, 8, [(x * 131 + 7) % 256 for x in range(1024)]),
        "table-growth": seed(64, 64, 4, [(x * x) % 16 for x in range(4096)]),
        "cut-codes": seed(20, 20, 3, [x % 8 for x in range(400)], cut=37),
        "flipped": seed(10, 10, 2, [x % 4 for x in range(100)], flip_at=12, flip=0x80),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
