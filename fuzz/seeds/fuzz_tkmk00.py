#!/usr/bin/env python3
# Writes the TKMK00 driver's seeds into the folder given. A seed is the u16 transparent
# colour (little-endian) and then the block: the header (the stream modes at byte 6,
# the big-endian width and height at bytes 8 and 10, the big-endian offsets of the
# eight bit streams at bytes 12 to 43), the command stream from byte 44 and the bit
# streams, here of patterned bytes.
import struct
import sys

from seed_files import write_seeds

HEADER = 44


def block(width, height, modes, stream_bytes, streams=8):
    body = bytes((i * 73 + 11) % 256 for i in range(64))
    offsets, data = [], b""
    for s in range(streams):
        offsets.append(HEADER + len(body) + len(data))
        data += bytes(((i + s) * 37 + s) % 256 for i in range(stream_bytes))
    offsets += [0] * (8 - streams)
    head = b"TKMK00" + bytes([modes, 0]) + struct.pack(">HH", width, height) + struct.pack(">8I", *offsets)
    return head + body + data


def main():
    out = sys.argv[1]
    seeds = {
        "small-image": struct.pack("<H", 0x0001) + block(8, 8, 0, 32),
        "wide-image-other-modes": struct.pack("<H", 0xFFFE) + block(64, 4, 0x3F, 64),
        "one-pixel": struct.pack("<H", 0) + block(1, 1, 1, 4),
        "streams-past-the-end": struct.pack("<H", 0) + block(16, 16, 0, 8)[:HEADER + 70],
        "empty-image": struct.pack("<H", 0) + block(0, 16, 0, 8),
        "header-alone": struct.pack("<H", 0) + block(4, 4, 0, 0)[:HEADER],
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
