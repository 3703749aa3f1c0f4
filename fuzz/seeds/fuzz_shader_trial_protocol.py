#!/usr/bin/env python3
# Writes the shader trial protocol driver's seeds into the folder given: two requests
# one after the other, a request cut inside its source, one of another form, and the
# answer lines a trial process writes. The requests hold binary lengths, so they are
# written at run time rather than kept in the tree.
import struct
import sys

from seed_files import write_seeds


def text(value):
    data = value.encode()
    return struct.pack("<I", len(data)) + data


def request(vertex, fragment, attributes):
    layout = bytes([len(attributes)])
    for name, floats in attributes:
        layout += bytes([len(name)]) + name.encode() + bytes([floats])
    return b"QZT1" + text(vertex) + text(fragment) + layout


def main():
    first = request("attribute vec4 aVtxPos;\nvoid main() { gl_Position = aVtxPos; }\n",
                    "void main() { gl_FragColor = vec4(1.0); }\n", [("aVtxPos", 4), ("aInput1", 3)])
    second = request("", "", [])
    write_seeds(sys.argv[1], {
        "two-requests": first + second,
        "cut": first[:40],
        "other-form": b"QZT2" + first[4:],
        "answers": b"driver Mesa | llvmpipe | 4.5\npassed\nfailed 0:1(1): error\nmemory\n",
    })


if __name__ == "__main__":
    main()
