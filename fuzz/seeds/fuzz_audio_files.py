#!/usr/bin/env python3
# Writes the audio-file driver's seeds into the folder given. A seed is the choice byte
# (the container in choice % 3: WAV, FLAC, MP3; the decode rate 8000 + (choice >> 2) *
# 1000 Hz) and then the file: mono and stereo 16-bit and 8-bit WAV files, one cut short,
# and the first bytes of a FLAC and an MP3 stream.
import io
import math
import struct
import sys
import wave

from seed_files import write_seeds

WAV, FLAC, MP3 = 0, 1, 2


def wav(channels, width, rate, frames):
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate)
        data = bytearray()
        for i in range(frames):
            value = int(12000 * math.sin(i / 7.0))
            for _ in range(channels):
                data += struct.pack("<h", value) if width == 2 else bytes([128 + value // 256])
        w.writeframes(bytes(data))
    return out.getvalue()


def main():
    out = sys.argv[1]
    mono = wav(1, 2, 22050, 400)
    seeds = {
        "wav-mono-16": bytes([WAV | (14 << 2)]) + mono,
        "wav-stereo-16-resampled": bytes([WAV]) + wav(2, 2, 44100, 300),
        "wav-mono-8": bytes([WAV | (3 << 2)]) + wav(1, 1, 8000, 200),
        "wav-cut": bytes([WAV]) + mono[:60],
        "flac-header": bytes([FLAC]) + b"fLaC" + bytes([0x80, 0, 0, 34]) + bytes(34),
        "mp3-frame-header": bytes([MP3]) + b"\xff\xfb\x90\x64" + bytes(413),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
