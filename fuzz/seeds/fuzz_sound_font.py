#!/usr/bin/env python3
# Writes the sound-font driver's seeds into the folder given. A seed is the u16 length
# of the descriptor, the descriptor and the sound payload (all little-endian). The
# descriptor: u32 bank count, per bank u32 sample rate, flags and pad bytes, u32
# instrument count, per instrument a present byte and, when present, 12 parameter
# bytes, i16 bend range, u32 sound count and the sounds' paths (u32 length and bytes;
# the driver serves the payload to paths of even length). The payload: pan, volume
# and flags bytes, an envelope (present byte, three u32 times, two volume bytes), a key
# map (present byte, six bytes), a wave table (present byte, type, flags, a loop:
# present byte, u32 start, end, count, u32 state count and the i16 states; a book:
# present byte, u32 order, predictors, entry count and i16 entries; u32 sample byte
# count and the samples).
import struct
import sys

from seed_files import write_seeds


def text(value):
    return struct.pack("<I", len(value)) + value.encode()


def instrument(sounds):
    return b"\x01" + bytes(range(12)) + struct.pack("<hI", 2, len(sounds)) + b"".join(text(s) for s in sounds)


def descriptor(banks):
    data = struct.pack("<I", len(banks))
    for rate, instruments in banks:
        data += struct.pack("<IBBI", rate, 0, 0, len(instruments))
        data += b"".join(instruments)
    return data


def sound(envelope=True, key_map=True, loop=True, book_entries=16, samples=36):
    data = bytes([64, 127, 0])
    data += b"\x01" + struct.pack("<IIIBB", 1, 100, 200, 127, 100) if envelope else b"\x00"
    data += b"\x01" + bytes([0, 127, 0, 127, 60, 0]) if key_map else b"\x00"
    data += b"\x01" + bytes([0, 0])
    data += b"\x01" + struct.pack("<IIiI", 0, 32, -1, 16) + struct.pack("<16h", *range(16)) if loop else b"\x00"
    data += b"\x01" + struct.pack("<III", 2, 1, book_entries) + struct.pack("<%dh" % book_entries,
                                                                           *range(book_entries))
    return data + struct.pack("<I", samples) + bytes((i * 29) % 256 for i in range(samples))


def seed(desc, payload):
    return struct.pack("<H", len(desc)) + desc + payload


def main():
    out = sys.argv[1]
    two_banks = descriptor([(22050, [instrument(["snd/a0", "snd/b01"]), b"\x00"]),
                            (32000, [instrument(["snd/c0"])])])
    seeds = {
        "two-banks": seed(two_banks, sound()),
        "plain-sound": seed(descriptor([(22050, [instrument(["snd/a0"])])]),
                            sound(envelope=False, key_map=False, loop=False)),
        "no-banks": seed(struct.pack("<I", 0), sound()),
        "book-longer-than-the-payload": seed(descriptor([(22050, [instrument(["snd/a0"])])]),
                                             sound(book_entries=4000)[:60]),
        "cut-descriptor": seed(two_banks[:30], sound()),
        "sound-cut-short": seed(descriptor([(8000, [instrument(["snd/a0"])])]), sound()[:20]),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
