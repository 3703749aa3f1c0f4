#!/usr/bin/env python3
# Writes the cartridge-header driver's seeds into the folder given: the ROM driver's
# images (each country, other byte orders, cut short) and bare headers.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from seed_files import write_seeds  # noqa: E402
from fuzz_rom_extraction import header, image, little_endian_words, swapped_halves  # noqa: E402


def main():
    out = sys.argv[1]
    seeds = {
        "us": image(),
        "japan-header": header("QUORVANE FUZZ JP", "J", 1),
        "europe-header": header("QUORVANE FUZZ EU", "P", 2),
        "unknown-country": header("QUORVANE", "?", 0),
        "byte-swapped": swapped_halves(image()),
        "little-endian": little_endian_words(image()),
        "cut-header": header("QUORVANE", "E", 0)[:0x30],
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
