#!/usr/bin/env python3
# Writes the console bank-file driver's seeds into the folder given. A seed is a bank
# file, big-endian records found by offsets from its start: the file (revision 0x4231,
# a bank count, the banks' offsets), a bank (an instrument count, flags, pad, sample
# rate, percussion 0, the instruments' offsets), an instrument (12 parameter bytes,
# bend range, a sound count, the sounds' offsets), a sound (envelope, key map and wave
# table offsets; pan, volume, flags), an envelope (three i32 times, two volumes), a key
# map (six bytes), a wave table (base, length, type 0, flags, loop and book offsets),
# a loop (start, end, count, 16 i16 states) and a book (order, predictors, the i16
# predictor table).
import struct
import sys

from seed_files import write_seeds


class Ctl:
    def __init__(self):
        self.data = bytearray()

    def add(self, record):
        """Appends a record at the next 8-byte boundary and returns its offset."""
        self.data += bytes(-len(self.data) % 8)
        offset = len(self.data)
        self.data += record
        return offset

    def reserve(self, size):
        return self.add(bytes(size))

    def put(self, offset, record):
        self.data[offset:offset + len(record)] = record


def book(order=2, predictors=1, claimed=None):
    """claimed: the (order, predictors) the header states instead."""
    count = order * predictors * 8
    return struct.pack(">ii", *(claimed or (order, predictors))) + struct.pack(">%dh" % count, *range(count))


def loop():
    return struct.pack(">III", 0, 64, 0xFFFFFFFF) + struct.pack(">16h", *range(-8, 8))


def wave_table(base, length, loop_at, book_at, kind=0):
    return struct.pack(">IiBBxxII", base, length, kind, 0, loop_at, book_at)


def sound(envelope, key_map, table):
    return struct.pack(">IIIBBB", envelope, key_map, table, 64, 127, 0)


def instrument(sounds):
    return bytes([100, 64, 0, 0, 5, 0, 0, 0, 1, 2, 3, 4]) + struct.pack(">hH", 200, len(sounds)) + \
           b"".join(struct.pack(">I", s) for s in sounds)


def bank(instruments, percussion=0):
    return struct.pack(">hBBII", len(instruments), 0, 0, 22050, percussion) + \
           b"".join(struct.pack(">I", i) for i in instruments)


def bank_file(banks=1, sounds_per_instrument=2, book_of=book, table_kind=0, percussion=0):
    """A whole file: each bank holds two instruments sharing one envelope, key map and book."""
    ctl = Ctl()
    head = ctl.reserve(4 + 4 * banks)
    envelope = ctl.add(struct.pack(">iiiBB", 10, 2000, 300, 127, 90))
    key_map = ctl.add(bytes([0, 127, 0, 127, 60, 0]))
    shared_book = ctl.add(book_of())
    shared_loop = ctl.add(loop())
    bank_offsets = []
    for b in range(banks):
        instruments = []
        for i in range(2):
            sounds = []
            for s in range(sounds_per_instrument):
                table = ctl.add(wave_table(0x100 * (b * 8 + i * 2 + s), 0x90, shared_loop if s else 0, shared_book,
                                           table_kind))
                sounds.append(ctl.add(sound(envelope, key_map if s == 0 else 0, table)))
            instruments.append(ctl.add(instrument(sounds)))
        instruments.append(0)
        bank_offsets.append(ctl.add(bank(instruments, percussion)))
    ctl.put(head, struct.pack(">Hh", 0x4231, banks) + b"".join(struct.pack(">I", o) for o in bank_offsets))
    return bytes(ctl.data)


def main():
    out = sys.argv[1]
    whole = bank_file()
    seeds = {
        "one-bank": whole,
        "three-banks": bank_file(banks=3, sounds_per_instrument=1),
        "book-past-the-end": bank_file(book_of=lambda: book(claimed=(0x7FFF, 0x7FFF))),
        "book-order-zero": bank_file(book_of=lambda: book(0, 1)),
        "raw-wave-table": bank_file(table_kind=1),
        "percussion": bank_file(percussion=8),
        "cut-short": whole[:len(whole) // 2],
        "no-banks": struct.pack(">Hh", 0x4231, 0) + bytes(12),
        "other-revision": struct.pack(">Hh", 0x4232, 1) + whole[4:],
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
