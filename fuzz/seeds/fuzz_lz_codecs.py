#!/usr/bin/env python3
# Writes the LZ-codec driver's seeds into the folder given: the codec byte (0 MIO0,
# 1 Yay0, 3 Yaz0), then a block of that codec holding literals and back references,
# and blocks whose header claims more than they hold.
import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from seed_files import write_seeds  # noqa: E402
from fuzz_rom_extraction import mio0  # noqa: E402

MIO0, YAY0, YAZ0 = 0, 1, 3


def yay0(literals, copy):
    # Layout bits: the literals, then one back reference (two bytes: length - 2 in the
    # high nibble, distance - 1 below) copying from the start.
    bits = "1" * len(literals) + "0"
    bits += "0" * (-len(bits) % 32)
    layout = b"".join(struct.pack(">I", int(bits[i:i + 32], 2)) for i in range(0, len(bits), 32))
    links = struct.pack(">H", (copy - 2) << 12 | (len(literals) - 1))
    link_offset = 16 + len(layout)
    chunk_offset = link_offset + len(links)
    return (b"Yay0" + struct.pack(">III", len(literals) + copy, link_offset, chunk_offset) + layout + links +
            literals)


def yaz0(literals, copy):
    # Eight literals under a full flag byte, then a flag byte with one back reference.
    body = b""
    for i in range(0, len(literals), 8):
        group = literals[i:i + 8]
        body += bytes([(0xFF << (8 - len(group))) & 0xFF]) + group
    body += b"\x00" + struct.pack(">H", (copy - 2) << 12 | (len(literals) - 1))
    return b"Yaz0" + struct.pack(">I", len(literals) + copy) + b"\x00" * 8 + body


def main():
    out = sys.argv[1]
    text = b"sixteen literals"
    seeds = {
        "mio0": bytes([MIO0]) + mio0(text * 2),
        "mio0-claims-more": bytes([MIO0]) + mio0(text, claimed=0x7FFFFFFF),
        "yay0": bytes([YAY0]) + yay0(text, 10),
        "yay0-cut": bytes([YAY0]) + yay0(text, 10)[:20],
        "yaz0": bytes([YAZ0]) + yaz0(text, 12),
        "yaz0-claims-more": bytes([YAZ0]) + b"Yaz0" + struct.pack(">I", 0x10000000) + b"\x00" * 8 + b"\xff" + text[:8],
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
