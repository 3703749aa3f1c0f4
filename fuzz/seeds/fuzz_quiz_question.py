#!/usr/bin/env python3
# Writes the quiz-question driver's seeds into the folder given: the language slot
# byte, the right option and the two wrong options asked for, then the asset: a byte,
# R (right-answer variants), W (further wrong options), one u16 offset per language
# slot (low byte first), and at each a string count and the strings, each a code byte
# (128 the question, 128 + k option k), a length byte and the text with its zero.
import struct
import sys

from seed_files import write_seeds

QUESTION = 128


def strings(lines):
    data = bytes([len(lines)])
    for code, text in lines:
        encoded = text.encode() + b"\0"
        data += bytes([code, len(encoded)]) + encoded
    return data


def asset(right, wrong, slots):
    table = 3 + 2 * len(slots)
    data, offsets = b"", []
    for lines in slots:
        offsets.append(table + len(data))
        data += strings(lines)
    return bytes([0, right, wrong]) + b"".join(struct.pack("<H", offset) for offset in offsets) + data


ENGLISH = [(QUESTION, "WHICH HILL HOLDS"), (QUESTION, "THE OLD BELL?"), (QUESTION + 1, "THE TALL ONE"),
           (QUESTION + 2, "THE GREEN ONE"), (QUESTION + 3, "THE BARE ONE"), (QUESTION + 4, "NONE")]
OTHER = [(QUESTION, "QUELLE COLLINE?"), (QUESTION + 1, "LA HAUTE"), (QUESTION + 2, "LA VERTE"), (QUESTION + 3, "NUE")]


def seed(slot, right, wrong_a, wrong_b, data):
    return bytes([slot, right, wrong_a, wrong_b]) + data


def main():
    out = sys.argv[1]
    seeds = {
        "first-slot": seed(0, 1, 2, 3, asset(1, 3, [ENGLISH, OTHER])),
        "second-slot": seed(1, 1, 3, 2, asset(1, 2, [ENGLISH, OTHER])),
        "many-lines-of-one-role": seed(0, 1, 2, 3, asset(1, 2, [[(QUESTION, "LINE %d" % i) for i in range(9)]])),
        "slot-past-the-table": seed(4, 1, 2, 3, asset(1, 2, [ENGLISH])),
        "no-options": seed(0, 1, 2, 3, asset(0, 0, [ENGLISH])),
        "string-without-its-zero": seed(0, 1, 2, 3, bytes([0, 1, 2, 5, 0, 1, QUESTION, 3]) + b"ABC"),
        "cut-asset": seed(0, 1, 2, 3, asset(1, 3, [ENGLISH])[:30]),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
