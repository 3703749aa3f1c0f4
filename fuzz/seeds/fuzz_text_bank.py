#!/usr/bin/env python3
# Writes the text-bank seeds of the text-bank and dialog drivers. A bank is a byte, a
# table of little-endian u16 section offsets, one per language slot, and the sections;
# a section is the bottom box's line count and lines, then the top box's: each line a
# command byte (0x80 and up: a speaker), a length byte and that many bytes, the text
# ending in its zero. The text-bank driver's seed is the slot byte and a bank; the
# dialog driver's (fuzz_dialog.py) the request flags, the answer, the queue flags, the
# buttons and a section.
import os
import struct
import sys

SPEAKER, OTHER_SPEAKER, END = 0x80, 0x81, 3


def line(command, text):
    data = text.encode() + b"\0"
    return bytes([command, len(data)]) + data


def section(bottom, top=()):
    return bytes([len(bottom)]) + b"".join(bottom) + bytes([len(top)]) + b"".join(top)


def bank(sections):
    table = 1 + 2 * len(sections)
    data, offsets = b"", []
    for part in sections:
        offsets.append(table + len(data))
        data += part
    return b"\0" + b"".join(struct.pack("<H", offset) for offset in offsets) + data


CONVERSATION = section([line(SPEAKER, "Over the hill lies the bay."), line(OTHER_SPEAKER, "Then we sail at dawn?"),
                        line(END, "")], [line(SPEAKER, "Mind the tide.")])
SHORT = section([line(SPEAKER, "Yes or no?"), line(END, "")])


def seeds():
    return {
        "one-slot": bytes([0]) + bank([SHORT]),
        "three-slots-last": bytes([2]) + bank([SHORT, CONVERSATION, CONVERSATION]),
        "slot-past-the-table": bytes([5]) + bank([SHORT, SHORT]),
        "offset-past-the-end": bytes([0]) + b"\0" + struct.pack("<H", 400) + SHORT,
        "offsets-out-of-order": bytes([1]) + b"\0" + struct.pack("<HH", 9, 5) + SHORT + SHORT,
        "line-longer-than-the-bank": bytes([0]) + bank([bytes([1, SPEAKER, 200]) + b"cut"]),
    }


def write(out, named):
    os.makedirs(out, exist_ok=True)
    for name, data in named.items():
        with open(os.path.join(out, "seed-" + name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    write(sys.argv[1], seeds())
