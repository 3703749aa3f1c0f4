#!/usr/bin/env python3
# Writes the mods-folder driver's seeds into the folder given. A seed is a flags byte
# (bit 0: "mods" is a link to the tree), then nodes: a kind byte (0 folder, 1 file,
# 2 link to a folder of the tree, 3 link to a folder outside, 4 link to nowhere), the
# index of the parent among the folders made so far (0 is "mods"), a name (a byte
# below 5 picks "~lang", "~romhacks", "~shared", "hack" or "pack.v2k"; any other byte
# b is followed by b % 16 + 1 name bytes), then for a file a length byte and its bytes,
# and for a link into the tree the index of its target folder.
import os
import sys

FOLDER, FILE, LINK_INSIDE, LINK_OUTSIDE, LINK_NOWHERE = range(5)
LANG, ROMHACKS, SHARED, HACK, PACK = range(5)


def name(value):
    if isinstance(value, int):
        return bytes([value])
    encoded = value.encode()
    # The length byte: any value of at least 5 whose remainder by 16 gives the length.
    return bytes([16 + len(encoded) - 1]) + encoded


def folder(parent, called):
    return bytes([FOLDER, parent]) + name(called)


def file(parent, called, content):
    return bytes([FILE, parent]) + name(called) + bytes([len(content)]) + content


def link_inside(parent, called, target):
    return bytes([LINK_INSIDE, parent]) + name(called) + bytes([target])


def link(kind, parent, called):
    return bytes([kind, parent]) + name(called)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    # Folders made in order: 0 mods, then 1, 2, ... as each folder node succeeds.
    ordinary = (folder(0, "texture-pack") + file(1, "assets.bin", b"\x00\x01\x02\x03") + folder(1, "sub") +
                file(2, "deep.bin", b"deep") + folder(0, LANG) + file(3, PACK, b"PK\x05\x06" + b"\x00" * 18) +
                folder(3, HACK) + file(4, PACK, b"not a zip") + folder(0, ROMHACKS) + folder(0, SHARED) +
                file(0, "loose.v2k", b"loose"))
    links = (folder(0, "real") + file(1, "x.bin", b"x") + link_inside(0, "alias", 1) + link(LINK_OUTSIDE, 0, "away") +
             link(LINK_NOWHERE, 0, "dangling") + link_inside(1, "loop", 1) + link(LINK_OUTSIDE, 1, "inner-away"))
    odd_names = folder(0, "line\nbreak") + folder(0, " ") + folder(0, "\u00e9t\u00e9") + file(0, "\x7f", b"")
    seeds = {
        "ordinary": b"\x00" + ordinary,
        "mods-is-a-link": b"\x01" + ordinary,
        "links": b"\x00" + links,
        "links-below-a-linked-mods": b"\x01" + links,
        "odd-names": b"\x00" + odd_names,
    }
    for called, data in seeds.items():
        with open(os.path.join(out, "seed-" + called), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
