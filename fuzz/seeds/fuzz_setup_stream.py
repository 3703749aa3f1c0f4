#!/usr/bin/env python3
# Writes the setup-stream driver's seeds into the folder given. A seed is the script's
# length byte and the script, then the setup data it reads. Each script byte is an
# operation in its low two bits on the value v of its other six: 0 expects tag v, 1
# reads tag (v & 7) and (v & 15) words after it, 2 moves v bytes, 3 moves v words. The
# setup data is what a map's setup holds: tag bytes, each followed by its bytes.
import struct
import sys

from seed_files import write_seeds

EXPECT, TAGGED_WORDS, BYTES, WORDS = range(4)


def op(kind, value):
    return bytes([(value << 2) | kind])


def seed(script, setup):
    return bytes([len(script)]) + script + setup


def main():
    out = sys.argv[1]
    cubes = b"\x01" + struct.pack(">6i", -1, -1, -1, 1, 1, 1) + b"\x03" + struct.pack(">2h", 4, 9)
    seeds = {
        "tags-and-their-words": seed(op(EXPECT, 1) + op(WORDS, 6) + op(EXPECT, 3) + op(BYTES, 4), cubes),
        "tagged-words": seed(op(TAGGED_WORDS, 2) + op(TAGGED_WORDS, 2) + op(EXPECT, 0),
                             b"\x02" + struct.pack(">2I", 7, 8) + b"\x02" + struct.pack(">2I", 9, 10) + b"\x00"),
        "a-tag-that-is-not-next": seed(op(EXPECT, 5) + op(EXPECT, 1) + op(WORDS, 6), cubes),
        "reads-past-the-end": seed(op(EXPECT, 1) + op(WORDS, 63) + op(BYTES, 63), cubes[:9]),
        "no-setup": seed(op(EXPECT, 1), b""),
        "long-script": seed(b"".join(op(kind, value) for value in range(16) for kind in range(4)), cubes * 4),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
