#!/usr/bin/env python3
# Writes the zip end-record driver's seeds into the folder given: small zip files whose
# end records (zip64 ones too) declare directories that are there, and ones that lie.
import os
import struct
import sys


def directory_entry(name):
    return struct.pack("<I24xH16x", 0x02014B50, len(name)) + name


def end_record(entries, size, offset, comment=b""):
    return struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, entries, entries, size, offset, len(comment)) + comment


def zip64_records(position, entries, size, offset):
    record = struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, entries, entries, size, offset)
    locator = struct.pack("<IIQI", 0x07064B50, 0, position, 1)
    return record + locator + end_record(0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    one = directory_entry(b"assets/a")
    two = one + directory_entry(b"langinfo")
    seeds = {
        "one-entry": one + end_record(1, len(one), 0),
        "two-entries-comment": two + end_record(2, len(two), 0, b"made by hand"),
        "zip64": two + zip64_records(len(two), 2, len(two), 0),
        "count-too-large": one + end_record(0xFFFF, len(one), 0),
        "past-the-end": one + end_record(1, len(one), 4000),
        "zip64-count-2-40": one + zip64_records(len(one), 1 << 40, len(one), 0),
        "zip64-record-missing": one + zip64_records(9999, 1, len(one), 0),
        "hidden-record": one + end_record(1, len(one), 0, end_record(0, 0xFFFFFFFF, 0)),
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as seed:
            seed.write(data)


if __name__ == "__main__":
    main()
