#!/usr/bin/env python3
# Writes the ROM file-table driver's seeds into the folder given. A seed is a ROM
# whose file table starts with the boot entry (the first 0x1050 or 0x1060 bytes
# copied to 0) and lists 16-byte big-endian entries (target, start, end, flag: 0
# stored, 1 MIO0) up to one whose target and end are 0. The image must reach past the
# checksummed area (0x1000 to 0x101000), so one entry lands at its end.
import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from seed_files import write_seeds  # noqa: E402
from fuzz_rom_extraction import mio0  # noqa: E402

CHECKSUM_END = 0x101000


def entry(target, start, end, flag=0):
    return struct.pack(">4I", target, start, end, flag)


def rom(boot, files, table_at=0x1060, terminate=True):
    """files: (target, payload, flag) placed after the table, or raw entries as bytes."""
    table_size = 16 * (len(files) + 2)
    data = bytearray(bytes((i * 7) % 256 for i in range(table_at)))
    rows = [entry(0, 0, boot)]
    blob = bytearray()
    for item in files:
        if isinstance(item, bytes):
            rows.append(item)
            continue
        target, payload, flag = item
        start = table_at + table_size + len(blob)
        rows.append(entry(target, start, start + len(payload), flag))
        blob += payload
    if terminate:
        rows.append(entry(0, 0, 0))
    return bytes(data) + b"".join(rows) + bytes(table_size - 16 * len(rows)) + bytes(blob)


def main():
    out = sys.argv[1]
    tail = bytes((i * 13 + 5) % 256 for i in range(0x100))
    packed = bytes((i // 3) % 256 for i in range(0x200))
    seeds = {
        "stored-and-packed": rom(0x1050, [(0x2000, mio0(packed), 1), (CHECKSUM_END - len(tail), tail, 0)]),
        "boot-1060": rom(0x1060, [(CHECKSUM_END, tail, 0)], table_at=0x1070),
        "image-short-of-the-checksum": rom(0x1050, [(0x3000, tail, 0)]),
        "end-below-start": rom(0x1050, [entry(0x2000, 0x1200, 0x1100)]),
        "entry-past-the-rom": rom(0x1050, [entry(0x2000, 0x1100, 0x7FFFFFF0)]),
        "unknown-flag": rom(0x1050, [(0x2000, tail, 2)]),
        "target-past-the-limit": rom(0x1050, [(0xFFFFFF00, tail, 0)]),
        "packed-claims-more": rom(0x1050, [(0x2000, mio0(packed, claimed=0x7FFFFFFF)[:64], 1)]),
        "table-unended": rom(0x1050, [(0x2000, tail, 0)], terminate=False)[:0x1060 + 40],
        "no-table": bytes(0x200),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
