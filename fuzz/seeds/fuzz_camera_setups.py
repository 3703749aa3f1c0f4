#!/usr/bin/env python3
# Writes the camera-setups driver's seeds into the folder given: the camera section of
# a map's setup data as the archive holds it (host byte order). Each setup is tag 1 and
# its u16 index, tag 2 and its kind byte (1 pivot, 2 static, 3 dolly, 4 zoom preset),
# then for a kind with a record its field groups, each a tag and its words, up to a 0;
# a 0 ends the section.
import struct
import sys

from seed_files import write_seeds

END, INDEX, KIND = 0, 1, 2
PIVOT, STATIC, DOLLY, ZOOM = 1, 2, 3, 4


def setup(index, kind, fields=None):
    data = bytes([INDEX]) + struct.pack("<H", index) + bytes([KIND, kind])
    if fields is not None:
        for tag, words in fields:
            data += bytes([tag]) + b"".join(struct.pack("<f", w) if isinstance(w, float) else struct.pack("<I", w)
                                            for w in words)
        data += bytes([END])
    return data


def section(setups):
    return b"".join(setups) + bytes([END])


def main():
    out = sys.argv[1]
    static = setup(3, STATIC, [(1, [100.0, 250.0, -40.0]), (2, [10.0, 90.0, 0.0])])
    pivot = setup(1, PIVOT, [(1, [0.0, 300.0, 0.0]), (2, [0.7, 2.3]), (3, [4.0, 16.0]), (4, [1.0, 2.0, 3.0]),
                             (5, [1])])
    dolly = setup(2, DOLLY, [(1, [5.0, 6.0, 7.0]), (6, [900.0, 1100.0]), (5, [3])])
    seeds = {
        "one-of-each-kind": section([pivot, static, dolly, setup(4, ZOOM, [(1, [2])]), setup(5, 0)]),
        "a-setup-twice": section([static, static]),
        "not-finite-position": section([setup(7, STATIC, [(1, [float("inf"), 0.0, float("nan")])])]),
        "index-past-the-table": section([setup(60000, STATIC, [(1, [1.0, 2.0, 3.0])])]),
        "unknown-field-tag": section([setup(1, PIVOT, [(9, [1])])]),
        "ends-before-the-end-tag": section([pivot, static])[:-6],
        "unknown-kind": section([setup(1, 9)]),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
