#!/usr/bin/env python3
# Writes the ROM driver's seeds into the folder given: small images of the console's
# cartridge layout (big-endian header with its magic word, CRC pair, title, country
# and version) holding, where the driver's asset list looks, a stored blob at 0x1000,
# an MIO0 block of literals at 0x1040 and one of the game's zip blocks (0x11 0x72,
# the u32 inflated size, raw deflate) at 0x1100; then the same image dumped in the
# other byte orders, cut short, and with blocks that claim more than they hold.
import struct
import sys
import zlib

from seed_files import write_seeds

IMAGE_SIZE = 0x2000


def header(title, country, version, crc=(0x1A2B3C4D, 0x5E6F7081)):
    data = struct.pack(">IIII", 0x80371240, 0x0F, 0x80000400, 0x1449) + struct.pack(">II", *crc) + b"\x00" * 8
    data += title.encode().ljust(20, b" ") + b"\x00" * 7 + b"N" + b"QZ" + country.encode() + bytes([version])
    assert len(data) == 0x40
    return data


def mio0(payload, claimed=None):
    words = (len(payload) + 31) // 32
    layout = b"\xff\xff\xff\xff" * words
    start = 16 + len(layout)
    return b"MIO0" + struct.pack(">III", claimed or len(payload), start, start) + layout + payload


def zip_block(payload, claimed=None):
    deflater = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = deflater.compress(payload) + deflater.flush()
    return b"\x11\x72" + struct.pack(">I", claimed or len(payload)) + packed


def image(title="QUORVANE FUZZ", country="E", version=0, packed=None, zipped=None):
    data = bytearray(IMAGE_SIZE)
    data[0:0x40] = header(title, country, version)
    data[0x1000:0x1040] = bytes(range(64))
    block = packed if packed is not None else mio0(b"packed literal bytes, thirty-two")
    data[0x1040:0x1040 + len(block)] = block
    block = zipped if zipped is not None else zip_block((b"zipped bytes " * 20)[:256])
    data[0x1100:0x1100 + len(block)] = block
    return bytes(data)


def swapped_halves(data):
    return b"".join(data[i + 1:i + 2] + data[i:i + 1] for i in range(0, len(data), 2))


def little_endian_words(data):
    return b"".join(data[i:i + 4][::-1] for i in range(0, len(data), 4))


def main():
    out = sys.argv[1]
    ordinary = image()
    seeds = {
        "us": ordinary,
        "japan": image("QUORVANE FUZZ JP", "J", 1),
        "europe": image("QUORVANE FUZZ EU", "P", 0),
        "byte-swapped": swapped_halves(ordinary),
        "little-endian": little_endian_words(ordinary),
        "header-only": ordinary[:0x40],
        "cut-inside-blocks": ordinary[:0x1060],
        "blocks-claim-more": image(packed=mio0(b"short", claimed=0x7FFFFFFF), zipped=zip_block(b"tiny", 0xFFFFFF)),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
