#!/usr/bin/env python3
"""Writes WAV files with Python's wave module for the WAV reader's tests.

Usage: python3 wav_files.py OUTDIR

For every file the engine must read, OUTDIR/<name>.wav holds the file and
OUTDIR/<name>.raw the sample bytes the wave module reads back from it; for
every file it must refuse, only the .wav. OUTDIR/cases.txt lists them, one a
line: "play <name> <bits> <channels> <rate> <stream>" or
"refuse <name> <message>".
"""
import gzip
import io
import os
import random
import struct
import sys
import wave


def pcm(bits, channels, rate, frames, seed):
    """A wave-module file of noise; returns (file bytes, the sample bytes)."""
    rng = random.Random(seed)
    data = bytes(rng.randrange(256) for _ in range(frames * channels * bits // 8))
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(bits // 8)
        w.setframerate(rate)
        w.writeframes(data)
    return out.getvalue(), data


def read_back(blob):
    with wave.open(io.BytesIO(blob), "rb") as w:
        return w.readframes(w.getnframes())


def chunk(ident, body, pad=True):
    text = ident + struct.pack("<I", len(body)) + body
    return text + (b"\0" if pad and len(body) % 2 else b"")


def split(blob):
    """The RIFF file's format chunk and the rest (everything after it)."""
    fmt_end = 12 + 8 + struct.unpack("<I", blob[16:20])[0]
    return blob[12:fmt_end], blob[fmt_end:]


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def with_format(blob, **fields):
    """The file with fields of its format chunk replaced."""
    names = ["tag", "channels", "rate", "byte_rate", "align", "bits"]
    fmt, rest = split(blob)
    values = dict(zip(names, struct.unpack("<HHIIHH", fmt[8:24])))
    values.update(fields)
    body = struct.pack("<HHIIHH", *(values[n] for n in names))
    return riff(chunk(b"fmt ", body), rest)


def main(out):
    os.makedirs(out, exist_ok=True)
    cases = []

    def play(name, blob, bits, channels, rate, stream=False, expected=None):
        with open(os.path.join(out, name + ".wav"), "wb") as f:
            f.write(blob)
        plain = blob
        if blob[:2] == b"\x1f\x8b":
            plain = gzip.decompress(blob)
        with open(os.path.join(out, name + ".raw"), "wb") as f:
            f.write(read_back(plain) if expected is None else expected)
        cases.append("play %s %d %d %d %d" % (name, bits, channels, rate, int(stream)))

    def refuse(name, blob, message):
        with open(os.path.join(out, name + ".wav"), "wb") as f:
            f.write(blob)
        cases.append("refuse %s %s" % (name, message))

    seed = 0
    for bits in (8, 16):
        for channels in (1, 2):
            for rate in (8000, 11025, 22050, 44100, 48000):
                seed += 1
                blob, _ = pcm(bits, channels, rate, 1001, seed)
                name = "pcm%d-%dch-%d" % (bits, channels, rate)
                play(name, blob, bits, channels, rate)
                play(name + "-stream", blob, bits, channels, rate, stream=True)
    blob, _ = pcm(16, 1, 384000, 500, 98)
    play("rate-highest", blob, 16, 1, 384000)
    blob, _ = pcm(16, 2, 22050, 3000, 99)
    play("gzip", gzip.compress(blob), 16, 2, 22050)
    play("gzip-stream", gzip.compress(blob), 16, 2, 22050, stream=True)

    # Chunks the reader steps over: one before the data, one of odd length
    # (with its pad byte), one after the data; a format chunk of 18 bytes.
    fmt, rest = split(blob)
    extra = riff(fmt, chunk(b"LIST", b"INFOISFT\x05\0\0\0kv-t\0"), chunk(b"odd ", b"abc"), rest,
                 chunk(b"cue ", b"\0" * 12))
    play("extra-chunks", extra, 16, 2, 22050)
    play("extra-chunks-stream", extra, 16, 2, 22050, stream=True)
    long_fmt = chunk(b"fmt ", fmt[8:24] + b"\0\0")
    play("format-18", riff(long_fmt, rest), 16, 2, 22050)

    # A data chunk of no bytes: a sample that plays nothing.
    empty, _ = pcm(16, 1, 22050, 0, 12)
    play("empty-data", empty, 16, 1, 22050)
    play("empty-data-stream", empty, 16, 1, 22050, stream=True)

    # Data in two chunks is joined in file order.
    first, _ = pcm(8, 1, 11025, 100, 7)
    second, _ = pcm(8, 1, 11025, 51, 8)
    fmt8, rest1 = split(first)
    _, rest2 = split(second)
    joined = riff(fmt8, rest1, chunk(b"LIST", b"IN"), rest2)
    play("two-data-chunks", joined, 8, 1, 11025, expected=read_back(first) + read_back(second))
    play("two-data-chunks-stream", joined, 8, 1, 11025, stream=True,
         expected=read_back(first) + read_back(second))

    # A data chunk claiming more than the file holds, and a file cut off
    # inside its data: what is there plays.
    short, data = pcm(16, 1, 22050, 500, 11)
    fmt16, _ = split(short)
    overlong = riff(fmt16, b"data" + struct.pack("<I", 0xFFFFFFF0) + data)
    play("overlong-data", overlong, 16, 1, 22050, expected=data)
    play("overlong-data-stream", overlong, 16, 1, 22050, stream=True, expected=data)
    play("truncated", short[:len(short) - 301], 16, 1, 22050, expected=data[:len(data) - 301])
    play("truncated-stream", short[:len(short) - 301], 16, 1, 22050, stream=True,
         expected=data[:len(data) - 301])

    # Files the engine cannot play.
    stereo8, _ = pcm(8, 2, 22050, 50, 3)
    refuse("adpcm", with_format(stereo8, tag=2), "Unsupported encoding 2")
    refuse("three-channels", with_format(stereo8, channels=3), "Unsupported channels 3")
    refuse("align-3", with_format(stereo8, align=3), "Unsupported sample size 3")
    refuse("align-mismatch", with_format(stereo8, align=4), "Unsupported sample size 4")
    refuse("bits-12", with_format(stereo8, bits=12, align=2), "Unsupported bits per sample 12")
    refuse("frequency-0", with_format(stereo8, rate=0), "Unsupported frequency 0")
    refuse("frequency-huge", with_format(stereo8, rate=0xFFFFFFFF), "Unsupported frequency 4294967295")
    fmt2, rest2 = split(stereo8)
    refuse("format-40", riff(chunk(b"fmt ", fmt2[8:24] + b"\0" * 24), rest2),
           "Wrong length 40 (not 16)")
    refuse("not-wave", stereo8[:8] + b"AVI " + stereo8[12:], "Wrong magic 20495641 (not 45564157)")
    refuse("not-riff", b"RIFX" + stereo8[4:], "")
    refuse("empty", b"", "")

    with open(os.path.join(out, "cases.txt"), "w") as f:
        f.write("\n".join(cases) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
