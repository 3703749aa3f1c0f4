#!/usr/bin/env python3
# Writes the wave-table driver's seeds into the folder given. A seed is the loop (u16
# start, u16 end, i8 count, 16 i16 decoder states), the predictor entry count byte and
# that many i16 entries, the book's i8 order and i8 predictor count, the f32 pitch, the
# unity and loop bytes (even: yes), then the ADPCM sample bytes in frames of nine.
import struct
import sys

from seed_files import write_seeds


def seed(start, end, count, entries, order, predictors, pitch, unity, loop, frames):
    data = struct.pack("<HHb", start, end, count) + struct.pack("<16h", *range(16))
    data += bytes([len(entries)]) + struct.pack("<%dh" % len(entries), *entries)
    data += struct.pack("<bbfBB", order, predictors, pitch, 0 if unity else 1, 0 if loop else 1)
    return data + frames


def main():
    out = sys.argv[1]
    book = [(i * 977) % 4096 - 2048 for i in range(16)]
    frames = b"".join(bytes([0x40 | (f % 16)]) + bytes((f * 17 + i * 3) % 256 for i in range(8)) for f in range(12))
    seeds = {
        "looped-at-unity": seed(16, 96, -1, book, 2, 1, 1.0, True, True, frames),
        "one-loop-pitched-up": seed(0, 64, 1, book, 2, 1, 1.5, False, True, frames),
        "two-predictors-unlooped": seed(0, 0, 0, book * 2, 2, 2, 0.5, False, False, frames),
        "loop-past-the-end": seed(500, 9000, 3, book, 2, 1, 2.0, True, True, frames[:27]),
        "book-short-of-entries": seed(0, 32, -1, book[:4], 4, 8, 1.0, True, True, frames),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
