#!/usr/bin/env python3
# Writes the GUI-texture driver's seeds into the folder given. An even first byte is
# followed by an image file (PNG, PNM, BMP here); an odd one by the little-endian u16
# length of a texture entry, the entry, and a palette entry. An entry is the 64-byte
# resource header ("OTEX", version 0 or 1), then u32 type, width and height, for
# version 1 u32 flags and two float scales, then u32 image size and the image.
import struct
import sys
import zlib

from seed_files import write_seeds

RGBA32, RGBA16, PALETTE4, PALETTE8, GRAY4, GRAY8, GRAYALPHA4, GRAYALPHA8, GRAYALPHA16 = range(1, 10)
LOAD_AS_RAW = 1


def png(width, height, colour_type, pixel, claimed=None):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\x00" + pixel * width for _ in range(height))
    header = struct.pack(">IIBBBBB", *(claimed or (width, height)), 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) +
            chunk(b"IEND", b""))


def bmp(width, height):
    row = b"\x10\x20\x30" * width
    row += b"\x00" * (-len(row) % 4)
    pixels = row * height
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels


def header(version):
    return b"\x00\x00\x00\x00" + b"OTEX"[::-1] + struct.pack("<iQ", version, 0) + b"\x00" * 44


def texture(kind, width, height, image, version=0, flags=0):
    body = struct.pack("<III", kind, width, height)
    if version == 1:
        body += struct.pack("<Iff", flags, 1.0, 1.0)
    return header(version) + body + struct.pack("<I", len(image)) + image


def console(shade, entry, palette):
    return bytes([1 | shade << 1]) + struct.pack("<H", len(entry)) + entry + palette


def main():
    out = sys.argv[1]
    palette = texture(RGBA16, 16, 1, bytes(range(32)))
    seeds = {
        "png-rgba": b"\x00" + png(4, 4, 6, b"\xff\x80\x00\xff"),
        "png-gray": b"\x02" + png(3, 2, 0, b"\x7f"),
        "pnm": b"\x04" + b"P6\n2 2\n255\n" + b"\x01\x02\x03" * 4,
        "bmp": b"\x06" + bmp(3, 2),
        "png-claims-huge": b"\x00" + png(4, 4, 6, b"\x00" * 4, claimed=(20000, 20000)),
        "rgba32": console(0, texture(RGBA32, 2, 2, b"\x11\x22\x33\x44" * 4), b""),
        "rgba16-tinted": console(64, texture(RGBA16, 4, 2, b"\xf8\x01" * 8, version=1), b""),
        "palette4": console(127, texture(PALETTE4, 4, 4, b"\x01\x23\x45\x67" * 2, version=1), palette),
        "palette4-raw": console(3, texture(PALETTE4, 2, 2, b"\xff" * 16, version=1, flags=LOAD_AS_RAW), b""),
        "palette8": console(0, texture(PALETTE8, 2, 2, b"\x00" * 4), palette),
        "gray-kinds": console(10, texture(GRAYALPHA4, 8, 2, b"\x5a" * 8), b""),
        "short-image": console(0, texture(GRAYALPHA16, 64, 64, b"\x00" * 8), b""),
        "gray8": console(20, texture(GRAY8, 4, 4, bytes(range(16)), version=1), b""),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
