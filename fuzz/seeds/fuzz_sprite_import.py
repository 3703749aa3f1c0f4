#!/usr/bin/env python3
# Writes the sprite-import driver's seeds into the folder given: a sprite descriptor as
# a modder edits it (YAML: the asset's name, its Format and Frames, each with its
# Image), a zero byte, and the bytes that every picture it names reads as: a
# palettised or an RGBA PNG, a GIF of frames, or bytes that are no picture.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from seed_files import write_seeds  # noqa: E402
from fuzz_gui_textures import png  # noqa: E402
from fuzz_image_files import gif, palettised_png  # noqa: E402


def descriptor(fmt, frames, extra=""):
    text = "sprite:\n  Format: %s\n  Frames:\n" % fmt
    for frame in frames:
        text += "    - {%s}\n" % frame
    return (text + extra).encode()


def main():
    out = sys.argv[1]
    paletted = palettised_png(4, 4, b"\x00\x00\x00\xff\x00\x00", b"\x00\xff", 1)
    rgba = png(8, 4, 6, b"\x10\x20\x30\xff")
    seeds = {
        "ci8-two-frames": descriptor("CI8", ["Image: a.png", "Image: b.png, Pivot: [2, 2]"]) + b"\0" + paletted,
        "rgba16-sized": descriptor("RGBA16", ["Image: a.png, Size: [8, 4]"]) + b"\0" + rgba,
        "i4-animated": descriptor("I4", ["Image: a.png"], "  Animation: {Speed: 3, Type: 1, Direction: 2}\n") +
        b"\0" + rgba,
        "gif-frames": descriptor("CI4", ["Image: a.gif"]) + b"\0" + gif(2, 2, [[0, 1, 1, 0], [1, 0, 0, 1]]),
        "no-picture": descriptor("IA8", ["Image: a.png"]) + b"\0" + b"not a picture",
        "without-pictures": descriptor("CI8", ["Image: a.png"]),
        "wrong-fields": b"sprite:\n  Format: ci9\n  Frames: 5\n  Unk4: x\n\0",
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
