#!/usr/bin/env python3
# Writes the raw-texture driver's seeds into the folder given. A seed is the width and
# height bytes, the choice byte (the depth 1, 4, 8, 16 or 32 bits in choice % 5; the
# road in (choice / 5) % 6: RGBA, intensity, intensity-alpha, colour-indexed with its
# palette in the second half, a PNG file turned into raw texels, a one-bit mask; bit 6
# and bit 7 of a colour-indexed choice pick 8-bit indices and 32-bit palette entries)
# and then the texels.
import struct
import sys
import zlib

from seed_files import write_seeds

RGBA, INTENSITY, INTENSITY_ALPHA, INDEXED, PNG, MASK = range(6)
DEPTHS = {1: 0, 4: 1, 8: 2, 16: 3, 32: 4}


def choice(road, depth):
    return road * 5 + DEPTHS[depth]


# Colour-indexed (197 // 5 % 6 == 3), 8-bit depth (197 % 5 == 2), bits 6 and 7 set.
INDEXED8_PALETTE32 = 197


def png(width, height, rgba):
    def part(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\x00" + rgba[y * width * 4:(y + 1) * width * 4] for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + part(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            part(b"IDAT", zlib.compress(rows)) + part(b"IEND", b""))


def main():
    out = sys.argv[1]
    texels = bytes((i * 29) % 256 for i in range(32 * 32 * 4))
    seeds = {
        "rgba16": bytes([16, 16, choice(RGBA, 16)]) + texels[:16 * 16 * 2],
        "rgba32": bytes([8, 8, choice(RGBA, 32)]) + texels[:8 * 8 * 4],
        "intensity4": bytes([16, 8, choice(INTENSITY, 4)]) + texels[:64],
        "intensity-alpha8": bytes([8, 8, choice(INTENSITY_ALPHA, 8)]) + texels[:64],
        "indexed4-palette16": bytes([8, 8, choice(INDEXED, 4)]) + texels[:32] + texels[:32],
        "indexed8-palette32": bytes([4, 4, INDEXED8_PALETTE32]) + texels[:16] + texels[:16],
        "png-to-rgba16": bytes([0, 0, choice(PNG, 16)]) + png(4, 4, texels[:64]),
        "one-bit-mask": bytes([16, 4, choice(MASK, 1)]) + texels[:8],
        "short-of-texels": bytes([32, 32, choice(RGBA, 16)]) + texels[:10],
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
