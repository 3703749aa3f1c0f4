#!/usr/bin/env python3
# Writes the zip-archive driver's seeds into the folder given. A seed describes a zip:
# the number of patches and their (position, value) byte pairs, the number of entries,
# then per entry its flags byte, its name (a known name's index, or a length byte and
# the bytes) and its content (a u16 count and the byte repeated, or a length byte and
# the bytes). The known names are the driver's list, in its order.
import json
import struct
import sys

from seed_files import write_seeds

DEFLATED, FOLDER, ENCRYPTED, KNOWN_NAME, LONG_CONTENT = 1, 2, 4, 8, 16
VERSION, MANIFEST, SHADER, PRESET, ASSET_TABLE, LANGINFO, NESTED, OUTSIDE = range(8)


def entry(name, content=b"", flags=0, repeat=None):
    data = bytes([flags | (KNOWN_NAME if isinstance(name, int) else 0)])
    if isinstance(name, int):
        data += bytes([name])
    else:
        encoded = name.encode()
        data += bytes([len(encoded)]) + encoded
    if repeat is not None:
        count, value = repeat
        return bytes([data[0] | LONG_CONTENT]) + data[1:] + struct.pack("<HB", count, value)
    return data + bytes([len(content)]) + content


def archive(entries, patches=()):
    data = bytes([len(patches)])
    for position, value in patches:
        data += bytes([position, value])
    return data + bytes([len(entries)]) + b"".join(entries)


def main():
    out = sys.argv[1]
    manifest = json.dumps({"name": "Fuzz pack", "author": "Ott", "version": "1.2",
                           "dependencies": ["base.v2k"]}).encode()
    described = [
        entry(VERSION, b"\x01\x06\x93\xbf\xa4"),
        entry(MANIFEST, manifest, DEFLATED),
        entry("textures/button.otex", b"\x00" * 4 + b"OTEX" + b"\x00" * 56 + b"pixels"),
        entry(NESTED, b"nested bytes", DEFLATED),
    ]
    many = [entry("entry%02d" % i, bytes([i]) * (i % 7), DEFLATED if i % 3 == 0 else 0) for i in range(48)]
    seeds = {
        "game-archive": archive(described),
        "many-entries": archive([entry(VERSION, b"\x00\xa4\xbf\x93\x06")] + many),
        "large-and-odd": archive([
            entry(SHADER, flags=DEFLATED, repeat=(60000, 0x41)),
            entry(ASSET_TABLE, flags=0, repeat=(4096, 0)),
            entry("folder/", flags=FOLDER),
            entry("locked.bin", b"secret", ENCRYPTED),
            entry(PRESET, b'{"presetName":"P"}'),
            entry(LANGINFO, b"\x01\x00\x00\x00\x00\x00\x00\x00", DEFLATED),
            entry(OUTSIDE, b"x"),
            entry("a\nb", b"newline in the name"),
        ]),
        "patched-headers": archive(described, patches=[(0, 0x50), (8, 0xFF), (30, 0x00), (200, 0x7F),
                                                       (240, 0xFF), (250, 0x00), (252, 0xFF), (255, 0x01)]),
        "bad-version-and-manifest": archive([entry(VERSION, b"\x01"), entry(MANIFEST, b'{"name": 5}')]),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
