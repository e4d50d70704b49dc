"""The capture sound: a short bright click, 8-bit mono PCM at 8000 Hz."""

import math
import struct

RATE = 8000
SAMPLE_COUNT = 468  # about 59 ms


def click_samples():
    """Unsigned 8-bit samples: a two-partial tone with a fast attack and a decay to silence."""
    attack = 24
    tail = 120
    samples = bytearray()
    for n in range(SAMPLE_COUNT):
        t = n / RATE
        envelope = min(n / attack, 1.0) * math.exp(-t / 0.016)
        remaining = SAMPLE_COUNT - 1 - n
        if remaining < tail:
            envelope *= 0.5 - 0.5 * math.cos(math.pi * remaining / tail)
        tone = 0.78 * math.sin(2 * math.pi * 1568 * t) + 0.22 * math.sin(2 * math.pi * 2352 * t)
        samples.append(128 + round(112 * envelope * tone))
    return bytes(samples)


def wave_file(samples):
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE, 1, 8)  # PCM, mono, 1 byte per frame
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", len(samples)) + samples + b"\0" * (len(samples) % 2)
    return b"RIFF" + struct.pack("<I", len(body)) + body
