#!/usr/bin/env python3
# Writes the dialog driver's seeds into the folder given: the request flags byte, the
# choice answer (i8), the queue flags of the five requests behind it, the buttons (A
# pressed every (low nibble + 1) frames, B every (high nibble + 3), 0 for never) and a
# section in the text-bank form (fuzz_text_bank.py).
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fuzz_text_bank import CONVERSATION, END, SHORT, SPEAKER, line, section, write  # noqa: E402


def seed(flags, answer, queued, buttons, text):
    return bytes([flags, answer & 0xFF, queued, buttons]) + text


if __name__ == "__main__":
    write(sys.argv[1], {
        "conversation-typed-through": seed(0, 0, 0, 0x01, CONVERSATION),
        "question-answered-no": seed(0x04, 1, 0x1F, 0x21, SHORT),
        "queued-behind-and-skipped": seed(0xFF, -1, 0x0A, 0xF0, CONVERSATION),
        "many-lines": seed(0, 0, 0, 0x03, section([line(SPEAKER, "Line %d." % i) for i in range(20)] +
                                                   [line(END, "")])),
        "cut-section": seed(0, 0, 0, 0x01, CONVERSATION[:9]),
        "no-buttons": seed(0x10, 0, 0, 0, SHORT),
    })
