#!/usr/bin/env python3
"""Writes the program's 20 sound effects as short synthesised WAV files (8-bit mono PCM,
11025 Hz) into the folder given (default: this script's folder). Every sample comes from
the formulas below; the noise is a fixed linear congruential sequence, so each run writes
the same bytes. Looped effects (air cutting, cutting, grinding, spatula) end where they
start, so the loop does not click."""

import math
import os
import struct
import sys

RATE = 11025


class Noise:
    """Deterministic white noise in [-1, 1)."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x40000000 - 1.0


def envelope(t, length, attack=0.005, release=0.03):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def tone(freqs, length, volume=0.6, decay=0.0):
    """Sum of sines (Hz) with a short attack and release and an optional decay (1/s)."""
    out = []
    for n in range(int(length * RATE)):
        t = n / RATE
        s = sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs)
        out.append(volume * s * envelope(t, length) * math.exp(-decay * t))
    return out


def sweep(f0, f1, length, volume=0.5):
    """A sine gliding from f0 to f1 Hz."""
    out, phase = [], 0.0
    for n in range(int(length * RATE)):
        t = n / RATE
        phase += 2 * math.pi * (f0 + (f1 - f0) * t / length) / RATE
        out.append(volume * math.sin(phase) * envelope(t, length))
    return out


def hum(freq, length, noise_level, seed, volume=0.5, wobble=0.0):
    """A looping motor hum: a base tone with harmonics, noise and a slow wobble; the tone
    frequencies are rounded so a whole number of periods fills the loop."""
    cycles = max(1, round(freq * length))
    base = cycles / length
    wob = max(1, round(wobble * length)) / length if wobble else 0.0
    noise = Noise(seed)
    out = []
    for n in range(int(length * RATE)):
        t = n / RATE
        s = (math.sin(2 * math.pi * base * t) + 0.5 * math.sin(4 * math.pi * base * t) +
             0.25 * math.sin(6 * math.pi * base * t)) / 1.75
        if wob:
            s *= 0.8 + 0.2 * math.sin(2 * math.pi * wob * t)
        out.append(volume * ((1 - noise_level) * s + noise_level * noise.next()))
    return out


def burst(length, seed, volume=0.5, decay=8.0, smooth=0.0):
    """Filtered noise that dies away: brush, paper, scraping."""
    noise, last, out = Noise(seed), 0.0, []
    for n in range(int(length * RATE)):
        t = n / RATE
        last = smooth * last + (1 - smooth) * noise.next()
        out.append(volume * last * envelope(t, length) * math.exp(-decay * t))
    return out


def concat(*parts):
    return [s for p in parts for s in p]


def silence(length):
    return [0.0] * int(length * RATE)


EFFECTS = {
    "aircut1.wav": lambda: hum(180, 0.5, 0.15, 1, 0.35, wobble=4),
    "cutting1.wav": lambda: hum(240, 0.5, 0.45, 2, 0.5, wobble=8),
    "grinder1.wav": lambda: hum(420, 0.5, 0.5, 3, 0.45, wobble=10),
    "grinder2.wav": lambda: hum(520, 0.5, 0.6, 4, 0.45, wobble=12),
    "grindoff.wav": lambda: sweep(520, 120, 0.4),
    "hake.wav": lambda: burst(0.35, 5, 0.4, decay=4, smooth=0.7),
    "hera1.wav": lambda: burst(0.12, 6, 0.5, decay=20, smooth=0.3),
    "hera2.wav": lambda: hum(90, 0.5, 0.7, 7, 0.35, wobble=6),
    "heraoku.wav": lambda: tone([300], 0.12, 0.5, decay=25),
    "kanoku.wav": lambda: tone([600, 900], 0.15, 0.5, decay=20),
    "paper.wav": lambda: burst(0.3, 8, 0.35, decay=3, smooth=0.1),
    "paperoku.wav": lambda: tone([450], 0.12, 0.5, decay=25),
    "pi.wav": lambda: tone([2000], 0.08, 0.5),
    "pokin.wav": lambda: concat(tone([1320, 2640], 0.18, 0.55, decay=12),
                                tone([880, 1760], 0.3, 0.55, decay=10)),
    "toolchg.wav": lambda: concat(sweep(200, 800, 0.15), silence(0.05), tone([800], 0.1),
                                  sweep(800, 200, 0.15)),
    "press.wav": lambda: concat(burst(0.05, 9, 0.7, decay=30), tone([70, 140], 0.3, 0.6, 8)),
    "touch.wav": lambda: tone([1500], 0.06, 0.5, decay=40),
    "welding.wav": lambda: burst(0.6, 10, 0.45, decay=0.5, smooth=0.2),
    "weldoku.wav": lambda: sweep(900, 300, 0.2, 0.4),
    "workset.wav": lambda: concat(tone([660], 0.1), tone([990], 0.15, decay=6)),
}


def wav_bytes(samples):
    data = bytes(max(0, min(255, int(round(128 + 127 * s)))) for s in samples)
    if len(data) % 2:
        data += b"\x80"
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE, 1, 8)
    return (b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE" + b"fmt " +
            struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, make in EFFECTS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(wav_bytes(make()))


if __name__ == "__main__":
    main()
