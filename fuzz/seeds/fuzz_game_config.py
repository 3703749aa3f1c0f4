#!/usr/bin/env python3
# Writes the game-config driver's seeds into the folder given: "QZCF" game-config
# entries as a romhack archive carries them (little-endian): "QZCF", u16 version 1, u16
# section count, the ROM name's length byte and bytes, then per section its u16 id, u16
# entry count and the entries; and a setup path the driver reads as an asset name.
import struct
import sys

from seed_files import write_seeds

(CONSTANTS, WORLD_BY_MAP, RETURN_TO_LAIR, MUSIC_BY_MAP, SKYBOX_BY_MAP, LEVEL_MODELS_BY_MAP, NOTE_DOORS,
 PUZZLES, PAUSE_TITLES, WARPS, CUSTOM_CODE, ROM_HASH, CUSTOM_CODE_KIND) = range(1, 14)


def section(kind, entries):
    return struct.pack("<HH", kind, len(entries)) + b"".join(entries)


def config(sections, name=b"FUZZ HACK", version=1):
    return b"QZCF" + struct.pack("<HHB", version, len(sections), len(name)) + name + b"".join(sections)


def title(index, text):
    return bytes([index, len(text)]) + text


def main():
    out = sys.argv[1]
    sky = struct.pack("<H", 0x2D) + b"".join(struct.pack("<hff", model, 1.5, 0.25) for model in (0x10, 0x11, -1))
    level = struct.pack("<Hhh3h3hf", 0x2D, 0x20, 0x21, -2000, -500, -2000, 2000, 1500, 2000, 1.0)
    whole = [
        section(CONSTANTS, [struct.pack("<HH", i, 100 + i) for i in range(4)]),
        section(WORLD_BY_MAP, [struct.pack("<HH", 0x2D, 6), struct.pack("<HH", 0x69, 13)]),
        section(RETURN_TO_LAIR, [struct.pack("<BBHH", 1, 0, 0x69, 2)]),
        section(MUSIC_BY_MAP, [struct.pack("<HHH", 0x2D, 3, 0xFFFF)]),
        section(SKYBOX_BY_MAP, [sky]),
        section(LEVEL_MODELS_BY_MAP, [level]),
        section(NOTE_DOORS, [struct.pack("<BBH", i, 0, 50 * (i + 1)) for i in range(3)]),
        section(PUZZLES, [struct.pack("<BBBBH", 0, 1, 1, 0, 0x31)]),
        section(PAUSE_TITLES, [title(0, b"THE HILLS"), title(12, b"LAST")]),
        section(WARPS, [struct.pack("<HH", 5, 0x2D01)]),
        section(CUSTOM_CODE_KIND, [struct.pack("<HH", 2, 0)]),
    ]
    seeds = {
        "every-section": config(whole),
        "custom-code-and-hash": config([section(CUSTOM_CODE, [struct.pack("<I", 0x80400000) + bytes(range(20))]),
                                        section(ROM_HASH, [bytes(range(20, 40))])]),
        "indexes-past-their-tables": config([section(CONSTANTS, [struct.pack("<HH", 999, 1)]),
                                             section(WARPS, [struct.pack("<HH", 60000, 1)]),
                                             section(PAUSE_TITLES, [title(200, b"X")])]),
        "unknown-section": config([section(99, [b"\0\0"])]),
        "ends-early": config(whole)[:57],
        "other-version": config(whole, version=2),
        "setup-path": b"assets/setups/ASSET_9D3_SETUP",
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
