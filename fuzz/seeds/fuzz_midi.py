#!/usr/bin/env python3
# Writes the MIDI driver's seeds into the folder given. A seed's first byte picks the
# road: even, the rest is a MIDI file to import; odd, the rest is console music to
# export and import again: u16 division, i16 slot volume, a track count byte (% 4),
# and per track an event count byte and per event u32 delta, kind byte (% 5), status,
# data1, data2 and i32 value, all little-endian.
import struct
import sys

from seed_files import write_seeds


def chunk(kind, body):
    return kind + struct.pack(">I", len(body)) + body


def midi(tracks, division=96, form=1):
    return chunk(b"MThd", struct.pack(">HHH", form, len(tracks), division)) + b"".join(
        chunk(b"MTrk", track) for track in tracks)


def console(division, volume, tracks):
    data = struct.pack("<Hhb", division, volume, len(tracks))
    for events in tracks:
        data += bytes([len(events)])
        for delta, kind, status, data1, data2, value in events:
            data += struct.pack("<IBBBBi", delta, kind, status, data1, data2, value)
    return data


def main():
    out = sys.argv[1]
    tempo = b"\x00\xff\x51\x03\x07\xa1\x20"
    notes = b"\x00\xc0\x05\x00\x90\x3c\x64\x60\x80\x3c\x00\x00\x90\x40\x50\x81\x40\x90\x40\x00"
    end = b"\x00\xff\x2f\x00"
    seeds = {
        "import-two-tracks": bytes([0]) + midi([tempo + end, notes + end]),
        "import-running-status-and-controllers":
            bytes([2]) + midi([tempo + b"\x00\xb0\x07\x64\x00\x7e\x00\x10\x0a\x40\x00\xe0\x00\x40" + notes + end]),
        "import-form-zero": bytes([0]) + midi([tempo + notes + end], division=480, form=0),
        "import-cut-track": bytes([0]) + midi([tempo + notes])[:-3],
        "export-notes": bytes([1]) + console(96, 127, [
            [(0, 0, 0x90, 60, 100, 96), (96, 0, 0x90, 64, 90, 48), (48, 1, 0xB0, 7, 100, 0)],
            [(0, 2, 0xC0, 5, 0, 0), (10, 3, 0xFF, 0x51, 0, 500000), (200, 4, 0, 0, 0, 0)],
        ]),
        "export-odd-values": bytes([3]) + console(0, -1, [[(0xFFFFFFFF, 0, 0x80, 255, 255, -1)]]),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
