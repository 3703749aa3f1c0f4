#!/usr/bin/env python3
# Writes the asset-table driver's seeds into the folder given: the table's payload, a
# little-endian u32 row count, then per row the u32 asset id, the u32 length of its
# path and the path (a length of 0 marks an id the table removes).
import struct
import sys

from seed_files import write_seeds


def table(rows, count=None):
    data = struct.pack("<I", len(rows) if count is None else count)
    for asset_id, path, length in rows:
        encoded = path.encode()
        data += struct.pack("<II", asset_id, len(encoded) if length is None else length) + encoded
    return data


def main():
    out = sys.argv[1]
    rows = [(0x2D1, "assets/sprite/ASSET_2D1_BUTTON", None), (0x6EA, "assets/sprite/ASSET_6EA_FONT", None),
            (0x10, "assets/model/ASSET_10_CRATE", None), (0x11, "", None), (0x12, "assets/aQZAssetTable", None)]
    seeds = {
        "rows": table(rows),
        "count-too-large": table(rows[:2], count=0xFFFFFFFF),
        "length-past-end": table([(0x20, "assets/a", 0x7FFFFFF0)]),
        "negative-length": table([(0x21, "assets/b", 0x80000000)]),
        "same-id-twice": table([(0x30, "assets/first", None), (0x30, "assets/second", None)]),
        "escaping-path": table([(0x40, "../../outside", None), (0x41, "assets\\back\\slashes", None)]),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
