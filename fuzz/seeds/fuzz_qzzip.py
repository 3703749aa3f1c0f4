#!/usr/bin/env python3
# Writes the zip-block driver's seeds into the folder given: the game's zip blocks
# (0x11 0x72, the u32 inflated size, raw deflate), whole, cut short, and claiming
# another size.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from seed_files import write_seeds  # noqa: E402
from fuzz_rom_extraction import zip_block  # noqa: E402


def main():
    out = sys.argv[1]
    payload = (b"zipped bytes " * 40)[:512]
    seeds = {
        "block": zip_block(payload),
        "mixed-bytes": zip_block(bytes(range(256)) * 2),
        "cut": zip_block(payload)[:12],
        "claims-less": zip_block(payload, claimed=16),
        "claims-more": zip_block(payload, claimed=0x00FFFFFF),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
