#!/usr/bin/env python3
# Writes the picture-file driver's seeds into the folder given: PNG files (colour,
# grey, palettised with transparency) and GIF files (one frame, two frames), whose
# LZW streams clear the table before every pixel so that they stay short and exact.
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from seed_files import write_seeds  # noqa: E402
from fuzz_gui_textures import png  # noqa: E402


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def palettised_png(width, height, palette, alphas, index):
    rows = b"".join(b"\x00" + bytes([index]) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) + chunk(b"tRNS", alphas) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def lzw_with_clears(pixels):
    # Minimum code size 2: clear is 4, end is 5, codes 3 bits wide after each clear.
    codes = []
    for pixel in pixels:
        codes += [4, pixel]
    codes.append(5)
    value = 0
    for i, code in enumerate(codes):
        value |= code << (3 * i)
    data = value.to_bytes((3 * len(codes) + 7) // 8, "little")
    return b"\x02" + b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255)) + b"\x00"


def gif(width, height, frames):
    data = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x81, 0, 0) + b"\x00\x00\x00\xff\x80\x00\x00\xff\x00\x20\x20\xff"
    for pixels in frames:
        data += b"\x21\xf9\x04\x04\x0a\x00\x00\x00"
        data += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0) + lzw_with_clears(pixels)
    return data + b"\x3b"


def main():
    out = sys.argv[1]
    seeds = {
        "png-rgba.png": png(4, 4, 6, b"\xff\x80\x00\xff"),
        "png-grey.png": png(3, 2, 0, b"\x7f"),
        "png-palette.png": palettised_png(4, 2, b"\x00\x00\x00\xff\x00\x00\x00\xff\x00", b"\x00\xff", 1),
        "gif-one-frame.gif": gif(2, 2, [[0, 1, 2, 3]]),
        "gif-two-frames.gif": gif(2, 2, [[0, 1, 2, 3], [3, 2, 1, 0]]),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
