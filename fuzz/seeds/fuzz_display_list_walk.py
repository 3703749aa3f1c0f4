#!/usr/bin/env python3
# Writes the display-list walk driver's seeds into the folder given. A seed is the
# dialect byte (% 3: Y3D, Y3DEX, Y3DEX2) and then the data of segment 6, whose list at
# its start the extractor walks: 8-byte big-endian commands reaching sub-lists, vertex
# arrays and matrices at segment 6 addresses.
import struct
import sys

from seed_files import write_seeds

Y3D, Y3DEX, Y3DEX2 = range(3)
SEGMENT = 0x06000000


def command(w0, w1=0):
    return struct.pack(">II", w0, w1)


def place(data, offset, part):
    data = data.ljust(offset, b"\0")
    return data[:offset] + part + data[offset + len(part):]


def vertices(count):
    return b"".join(struct.pack(">hhhHhhBBBB", i * 10, -i * 10, i, 0, i * 32, i * 32, 255, 128, 64, 255)
                    for i in range(count))


def ex2(sub=0x80, verts=0x100, matrix=0x200):
    main = (command(0xDA380003, SEGMENT + matrix) + command(0x01000000 | (4 << 12) | (4 << 1), SEGMENT + verts) +
            command(0x05000204, 0) + command(0xDE000000, SEGMENT + sub) + command(0xD8380002, 0x40) +
            command(0xDF000000))
    data = place(main, sub, command(0x06000204, 0x00060400) + command(0xDF000000))
    data = place(data, verts, vertices(4))
    return place(data, matrix, struct.pack(">16i", *([0x00010000, 0, 0, 0] * 4)))


def y3d(sub=0x80, verts=0x100):
    main = (command(0x04300040, SEGMENT + verts) + command(0xBF000000, 0x00000A14) + command(0x06000000, SEGMENT + sub) +
            command(0xB8000000))
    data = place(main, sub, command(0xBF000000, 0x00141E00) + command(0xB8000000))
    return place(data, verts, vertices(4))


def main():
    out = sys.argv[1]
    seeds = {
        "y3dex2-matrix-vertices-sub-list": bytes([Y3DEX2]) + ex2(),
        "y3d-vertices-and-sub-list": bytes([Y3D]) + y3d(),
        "y3dex-as-y3d": bytes([Y3DEX]) + y3d(),
        "calls-itself": bytes([Y3DEX2]) + command(0xDE000000, SEGMENT) + command(0xDF000000),
        "address-past-the-segment": bytes([Y3DEX2]) + command(0x01004008, SEGMENT + 0xFFF0) +
        command(0xDE000000, 0x0A000000) + command(0xDF000000),
        "no-end": bytes([Y3D]) + command(0x04300040, SEGMENT + 0x10) * 3,
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
