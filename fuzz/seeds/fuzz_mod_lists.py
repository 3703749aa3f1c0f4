#!/usr/bin/env python3
# Writes the mod-lists driver's seeds into the folder given: the length of the saved
# lists (one byte), the lists (names joined by "|"), then an archive: a zip holding a
# version entry and a game configuration entry, so that it is taken as a romhack
# overlay, or one without, or bytes that are no zip.
import io
import sys
import zipfile

from seed_files import write_seeds


def archive(entries):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as zipped:
        for name, data in entries.items():
            zipped.writestr(zipfile.ZipInfo(name, (1980, 1, 1, 0, 0, 0)), data)
    return buffer.getvalue()


def seed(lists, data):
    encoded = lists.encode()
    return bytes([len(encoded)]) + encoded + data


def main():
    out = sys.argv[1]
    overlay = archive({"version": b"\x01\x06\x93\xbf\xa4", "assets/aGameConfig": b"\x00" * 64 + b"config",
                       "manifest.json": b'{"name":"Hack"}'})
    plain = archive({"textures/a.bin": b"texture"})
    seeds = {
        "overlay": seed("hack|~romhacks/hack.v2k|hack/inner.v2k", overlay),
        "plain-mod": seed("hack/inner.v2k|missing.v2k", plain),
        "lists-with-odd-names": seed("|||../escape.v2k|hack|hack|\u00e9.v2k|", overlay),
        "not-a-zip": seed("hack", b"PK\x03\x04 broken"),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
