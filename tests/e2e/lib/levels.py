#!/usr/bin/env python3
"""The loudness of a recording while it sounds: RMS over the 50 ms windows above -50 dBFS.

Usage: levels.py FILE.wav...   (16-bit PCM, as parecord writes it)
"""
import array
import math
import sys
import wave


def levels(path, window=0.05, floor=-50.0):
    w = wave.open(path)
    frames, channels, rate = w.getnframes(), w.getnchannels(), w.getframerate()
    data = array.array("h", w.readframes(frames))
    step = int(rate * window) * channels
    active, every = [], []
    for i in range(0, len(data) - step, step):
        seg = data[i:i + step]
        power = sum(x * x for x in seg) / len(seg) / (32768.0 ** 2)
        db = 10 * math.log10(power) if power > 0 else -200.0
        every.append(db)
        if db > floor:
            active.append(power)
    if not active:
        return None
    return 10 * math.log10(sum(active) / len(active)), len(active) * window, max(every)


for path in sys.argv[1:]:
    r = levels(path)
    if r is None:
        print(f"{path}: silent")
    else:
        print(f"{path}: {r[0]:.1f} dBFS RMS while it sounds ({r[1]:.1f} s), loudest 50 ms {r[2]:.1f} dBFS")
