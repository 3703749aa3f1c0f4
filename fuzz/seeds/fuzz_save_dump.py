#!/usr/bin/env python3
# Writes the save-dump driver's seeds into the folder given: console save dumps of
# 2048 bytes, four blocks of 120 bytes (byte 0 the record marker 17, byte 1 the slot
# plus one, the check word at byte 116, which the driver writes whenever its first
# byte is even), the global block at 480 and the retention areas from 512; and dumps
# cut short, with blocks of the same slot and of slots out of range.
import sys

from seed_files import write_seeds

BLOCK, CHECK, GLOBAL, RETENTION, SIZE = 120, 116, 480, 512, 2048
MARKER = 17


def block(slot, fill, odd_check=False):
    data = bytearray((fill + i * 13) % 256 for i in range(BLOCK))
    data[0] = MARKER
    data[1] = slot + 1
    data[CHECK] = 1 if odd_check else 0
    return bytes(data)


def dump(blocks, size=SIZE):
    data = bytearray(SIZE)
    for i, part in enumerate(blocks):
        data[i * BLOCK:(i + 1) * BLOCK] = part
    data[GLOBAL:GLOBAL + 4] = b"\x00\x11\x22\x33"
    for i in range(RETENTION, SIZE):
        data[i] = (i * 7) % 256
    return bytes(data[:size])


def main():
    out = sys.argv[1]
    seeds = {
        "three-games": dump([block(0, 1), block(1, 2), block(2, 3), bytes(BLOCK)]),
        "one-game-in-the-last-block": dump([bytes(BLOCK)] * 3 + [block(1, 9)]),
        "two-blocks-of-one-slot": dump([block(0, 4), block(0, 5), block(2, 6), block(1, 7)]),
        "slot-out-of-range-and-wrong-check": dump([block(7, 1), block(0, 2, odd_check=True)]),
        "blocks-alone": dump([block(0, 1), block(1, 2), block(2, 3), block(0, 4)], size=GLOBAL),
        "cut-in-a-block": dump([block(0, 1), block(1, 2)], size=200),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
