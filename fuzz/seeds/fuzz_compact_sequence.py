#!/usr/bin/env python3
# Writes the compact-sequence driver's seeds into the folder given. A compact sequence
# (big-endian) is 16 u32 track offsets from the data start (0 for no track) and the u32
# division, then the track streams: MIDI events behind variable-length deltas, a
# note-on carrying its length in ticks after its velocity, 0xFF 0x51 and three bytes a
# tempo, 0xFF 0x2F a track end, 0xFF 0x2E a loop start, 0xFF 0x2D count, kind and a u16
# offset back a loop end; 0xFE hi lo n replays n bytes found hi * 256 + lo bytes back,
# and 0xFE 0xFE is one 0xFE byte.
import struct
import sys

from seed_files import write_seeds

HEADER = 16 * 4 + 4
END = b"\xff\x2f"


def sequence(tracks, division=48):
    offsets, data = [], b""
    for track in tracks:
        offsets.append(HEADER + len(data) if track is not None else 0)
        data += track or b""
    offsets += [0] * (16 - len(offsets))
    return struct.pack(">16II", *offsets, division) + data


def note(delta, key, velocity, length):
    return bytes([delta, 0x90, key, velocity, length])


def main():
    out = sys.argv[1]
    melody = b"\x00\xff\x51\x07\xa1\x20" + note(0, 60, 100, 24) + note(24, 64, 90, 24) + b"\x18\xc0\x05" + b"\x00" + END
    bass = b"\x00\xb0\x07\x64" + note(0, 36, 120, 48) + b"\x30" + END
    looped = b"\x00\xff\x2e" + note(0, 67, 80, 12) + b"\x0c\xff\x2d\x02\x00\x00\x09" + b"\x00" + END
    repeat = note(0, 60, 100, 6) + note(6, 62, 100, 6) + b"\x06\xfe\x00\x0a\x05" + b"\x00" + END
    seeds = {
        "two-tracks-tempo-and-notes": sequence([melody, bass]),
        "a-loop-played-twice": sequence([looped], division=96),
        "a-back-reference": sequence([None, repeat]),
        "escaped-fe": sequence([b"\x00\x90\xfe\xfe\x40\x10" + b"\x00" + END]),
        "loop-without-ticks": sequence([b"\x00\xff\x2e\x00\xff\x2d\xff\x00\x00\x04\x00" + END]),
        "reference-outside-the-data": sequence([b"\x00\xfe\x40\x00\x08" + END]),
        "division-zero": sequence([melody], division=0),
        "cut-header": sequence([melody])[:40],
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
