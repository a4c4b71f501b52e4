#!/usr/bin/env python3
"""Synthesises the demo data set's sounds and its music track as WAV files
of our own making, with Python's wave module.

Usage: python3 tools/make_demo_sounds.py [DATADIR]   (default: data)

Effects are 8-bit mono at 11025 Hz under DATADIR/sounds/; the music track is
8-bit mono at 22050 Hz, gzip-compressed, as DATADIR/music/demo.wav.gz (the
engine reads it under the name "music/demo.wav"). The output is the same on
every run.
"""
import gzip
import io
import math
import os
import random
import sys
import wave

EFFECT_RATE = 11025
MUSIC_RATE = 22050


def envelope(i, n, attack=0.01, release=0.3):
    """Loudness 0-1 of sample i of n: a quick rise and a fall at the end."""
    t = i / n
    if t < attack:
        return t / attack
    if t > 1 - release:
        return max(0.0, (1 - t) / release)
    return 1.0


def tone(freqs, seconds, rate=EFFECT_RATE, shape="sine", level=0.8, release=0.3):
    """A sequence of notes (Hz; 0 is a rest), each seconds long."""
    out = []
    for f in freqs:
        n = int(seconds * rate)
        phase = 0.0
        for i in range(n):
            phase += f / rate
            if f == 0:
                v = 0.0
            elif shape == "square":
                v = 1.0 if phase % 1 < 0.5 else -1.0
            elif shape == "triangle":
                v = 4 * abs(phase % 1 - 0.5) - 1
            else:
                v = math.sin(2 * math.pi * phase)
            out.append(v * level * envelope(i, n, release=release))
    return out


def noise(seconds, seed, rate=EFFECT_RATE, level=0.7, smooth=0.0, release=0.8):
    """A burst of noise; smooth (0-1) takes the edge off it."""
    rng = random.Random(seed)
    n = int(seconds * rate)
    out, last = [], 0.0
    for i in range(n):
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        out.append(last * level * envelope(i, n, attack=0.002, release=release))
    return out


def sweep(f0, f1, seconds, rate=EFFECT_RATE, level=0.7):
    n = int(seconds * rate)
    out, phase = [], 0.0
    for i in range(n):
        phase += (f0 + (f1 - f0) * i / n) / rate
        out.append(math.sin(2 * math.pi * phase) * level * envelope(i, n))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) / len(parts) for i in range(n)]


def pcm8(samples):
    return bytes(max(0, min(255, int(round(128 + 127 * v)))) for v in samples)


def wav_bytes(samples, rate):
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(rate)
        w.writeframes(pcm8(samples))
    return out.getvalue()


# Note frequencies of one octave from C4, by name.
NOTES = {n: 261.63 * 2 ** (i / 12) for i, n in
         enumerate(["c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b"])}


def note(name, octave=4):
    if name == "-":
        return 0
    return NOTES[name] * 2 ** (octave - 4)


EFFECTS = {
    # The interface.
    "ui/click.wav": lambda: tone([1800], 0.03, release=0.9),
    "ui/placement-error.wav": lambda: tone([140, 110], 0.12, shape="square", level=0.5),
    "ui/placement-success.wav": lambda: tone([660, 990], 0.07),
    "ui/work-complete.wav": lambda: tone([523, 659, 784], 0.12, shape="triangle"),
    "ui/building-construction.wav": lambda: mix(noise(0.25, 1, smooth=0.6), tone([90], 0.25)),
    "ui/transport-docking.wav": lambda: sweep(300, 120, 0.3),
    "ui/burning.wav": lambda: noise(0.4, 2, smooth=0.85, level=0.6, release=0.5),
    # The worker: two answers when selected, three when asked again and again.
    "worker/what-1.wav": lambda: tone([392, 494], 0.08, shape="triangle"),
    "worker/what-2.wav": lambda: tone([440, 392], 0.08, shape="triangle"),
    "worker/annoyed-1.wav": lambda: tone([494, 494, 494], 0.06, shape="triangle"),
    "worker/annoyed-2.wav": lambda: tone([587, 523, 494], 0.06, shape="triangle"),
    "worker/annoyed-3.wav": lambda: tone([330, 262], 0.12, shape="triangle"),
    "worker/ack-1.wav": lambda: tone([523, 659], 0.06, shape="triangle"),
    "worker/ack-2.wav": lambda: tone([659, 523], 0.06, shape="triangle"),
    "worker/ready.wav": lambda: tone([392, 523, 659, 784], 0.07, shape="triangle"),
    "worker/chop.wav": lambda: noise(0.08, 3, smooth=0.3),
    "worker/hit.wav": lambda: noise(0.06, 4, smooth=0.5, level=0.6),
    # The fighter.
    "fighter/what-1.wav": lambda: tone([196, 247], 0.09, shape="square", level=0.4),
    "fighter/what-2.wav": lambda: tone([220, 196], 0.09, shape="square", level=0.4),
    "fighter/annoyed-1.wav": lambda: tone([247, 233, 220], 0.07, shape="square", level=0.4),
    "fighter/annoyed-2.wav": lambda: tone([165, 147], 0.12, shape="square", level=0.4),
    "fighter/ack.wav": lambda: tone([262, 330], 0.07, shape="square", level=0.4),
    "fighter/ready.wav": lambda: tone([196, 262, 330, 392], 0.08, shape="square", level=0.4),
    "fighter/swing.wav": lambda: sweep(900, 300, 0.12, level=0.5),
    # Everyone.
    "basic/help.wav": lambda: tone([880, 660, 880, 660], 0.08),
    "basic/dead.wav": lambda: mix(sweep(400, 80, 0.35), noise(0.35, 5, smooth=0.7)),
    "building/selected.wav": lambda: tone([330, 392], 0.1, shape="triangle", level=0.6),
    "building/dead.wav": lambda: noise(0.6, 6, smooth=0.9, level=0.8, release=0.9),
    "gold-mine/selected.wav": lambda: tone([1047, 1319, 1568], 0.05),
}


def music():
    """Eight seconds of a tune over a bass line at 120 beats a minute."""
    beat = 0.25
    melody = ("e g a - g e d - e g a c5 b a g - "
              "e g a - g e d - c d e g e d c -").split()
    lead, low = [], []
    for name in melody:
        octave = 5 if name.endswith("5") else 4
        lead += tone([note(name.rstrip("5"), octave)], beat, rate=MUSIC_RATE, shape="triangle",
                     level=0.6, release=0.5)
    for name in "c c a a f f g g".split() * 2:
        low += tone([note(name, 3)], beat * 2, rate=MUSIC_RATE, shape="square", level=0.25,
                    release=0.2)
    return [a + b for a, b in zip(lead, low)]


def main(datadir):
    for name, make in sorted(EFFECTS.items()):
        path = os.path.join(datadir, "sounds", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(wav_bytes(make(), EFFECT_RATE))
    path = os.path.join(datadir, "music", "demo.wav.gz")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(gzip.compress(wav_bytes(music(), MUSIC_RATE), mtime=0))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data")
