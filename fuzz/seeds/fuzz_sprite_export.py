#!/usr/bin/env python3
# Writes the sprite export driver's seeds into the folder given. A seed is a console
# sprite, big-endian: a 16-byte header (frame count, format code, four u16 fields, the
# animation word), a table of u32 frame offsets counted from the table's end, and per
# frame a 20-byte header (its chunk count at byte 8), the palette at the next multiple
# of 8 for CI formats, and its chunks: an 8-byte header (x, y, width, height) with the
# texels at the next multiple of 8.
import struct
import sys

from seed_files import write_seeds

# Format code: bits per texel, whether it has a palette.
FORMATS = {"CI4": (0x0001, 4, True), "CI8": (0x0004, 8, True), "I4": (0x0020, 4, False), "I8": (0x0040, 8, False),
           "IA4": (0x0080, 4, False), "IA8": (0x0100, 8, False), "RGBA16": (0x0400, 16, False),
           "RGBA32": (0x0800, 32, False)}



def sprite(form, frames, frame_count=None, code=None):
    """frames: per frame a list of chunks (x, y, width, height)."""
    known, bits, palette = FORMATS[form]
    count = len(frames) if frame_count is None else frame_count
    head = struct.pack(">hhHHHHI", count, known if code is None else code, 1, 2, 32, 24, 0x5A400000)
    table_end = 16 + 4 * len(frames)
    body = bytearray()
    offsets = []
    for f, chunks in enumerate(frames):
        offsets.append(len(body))
        body += struct.pack(">hhhhhhhhhh", -4, 8, 32, 24, len(chunks), 0, 1, 2, 30, 22)
        if palette:
            while (table_end + len(body)) % 8:
                body.append(0)
            body += b"".join(struct.pack(">H", (c * 2113) & 0xFFFF) for c in range(16 if bits == 4 else 256))
        for x, y, width, height in chunks:
            body += struct.pack(">hhhh", x, y, width, height)
            while (table_end + len(body)) % 8:
                body.append(0)
            body += bytes((f * 31 + t) % 256 for t in range(width * height * bits // 8))
    return head + b"".join(struct.pack(">I", o) for o in offsets) + bytes(body)


def main():
    out = sys.argv[1]
    two_chunks = [(0, 0, 16, 8), (16, 0, 8, 8)]
    seeds = {
        "ia8-two-frames": sprite("IA8", [two_chunks, [(0, 0, 8, 4)]]),
        "ci4-palette": sprite("CI4", [two_chunks]),
        "ci8-palette": sprite("CI8", [[(2, 3, 8, 8)]]),
        "rgba16-three-frames": sprite("RGBA16", [[(0, 0, 4, 4)]] * 3),
        "rgba32": sprite("RGBA32", [[(0, 0, 4, 2), (4, 0, 4, 2)]]),
        "i4-empty-chunk": sprite("I4", [[(0, 0, 0, 0), (0, 0, 8, 2)]]),
        "no-frames": sprite("I8", []),
        "unknown-format": sprite("IA4", [two_chunks], code=0x0200),
        "plain-picture-count": sprite("RGBA16", [[(0, 0, 4, 4)]], frame_count=300),
        "chunk-past-the-end": sprite("IA8", [two_chunks])[:-20],
        "negative-chunk-size": sprite("IA8", [[(0, 0, -8, 8)]]),
        "table-past-the-end": sprite("IA8", [two_chunks], frame_count=200),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
