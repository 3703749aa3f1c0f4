#!/usr/bin/env python3
# Writes the language-pack driver's seeds into the folder given. A seed is the setup
# byte (release in the low two bits, romhack active in bit 2), then per pack a flags
# byte (romhack pack, Japanese font sprite, deflated), the little-endian u16 length of
# its "langinfo" entry and the entry: u32 version, u32 language count, per language
# u32 index, u32 script and a length-prefixed name, then u32 string count and
# length-prefixed key and value pairs.
import struct
import sys

from seed_files import write_seeds

ROMHACK_PACK, JAPANESE_FONT, DEFLATED = 1, 2, 4


def text(value):
    data = value.encode()
    return struct.pack("<I", len(data)) + data


def langinfo(version, languages, strings, count=None, string_count=None):
    body = struct.pack("<II", version, len(languages) if count is None else count)
    for index, script, name in languages:
        body += struct.pack("<ii", index, script) + text(name)
    body += struct.pack("<I", len(strings) if string_count is None else string_count)
    for key, value in strings:
        body += text(key) + text(value)
    return body


def pack(flags, entry):
    return bytes([flags]) + struct.pack("<H", len(entry)) + entry


def main():
    out = sys.argv[1]
    menu = [("Options", "Reglages"), ("Quit", "Fermer"), ("Volume", "Lautstarke")]
    seeds = {
        "one-pack": bytes([0]) + pack(0, langinfo(1, [(0, 0, "Brellish")], menu)),
        "two-languages-deflated": bytes([1]) + pack(DEFLATED, langinfo(2, [(0, 0, "Brellish"), (1, 0, "Osk")], menu)),
        "japanese-with-font": bytes([2]) + pack(JAPANESE_FONT, langinfo(1, [(0, 1, "Japanese")], [])),
        "japanese-without-font": bytes([0]) + pack(0, langinfo(1, [(0, 1, "Japanese")], [])),
        "romhack-packs": bytes([4]) + pack(0, langinfo(1, [(0, 0, "Brellish")], menu)) +
        pack(ROMHACK_PACK, langinfo(1, [(0, 0, "Brellish")], [("Quit", "Sortir")])) +
        pack(ROMHACK_PACK | DEFLATED, langinfo(1, [(2, 0, "English (US)")], [])),
        "over-the-caps": bytes([3]) + pack(0, langinfo(1, [], [], count=65)) +
        pack(0, langinfo(1, [(0, 0, "Brellish")], [], string_count=16385)),
        "cut-record": bytes([0]) + pack(0, langinfo(1, [(0, 0, "Brellish")], menu)[:17]),
        "other-version": bytes([0]) + pack(0, langinfo(3, [(0, 0, "Brellish")], menu)),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
