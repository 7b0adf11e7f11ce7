#!/usr/bin/env python3
"""Draws the program's icon: a tower on a moor at dusk with sound waves coming from it.

Each pixel is the average of 4 x 4 samples of the shapes below, so the PNGs of every size come from
one drawing. Usage: make_icon.py OUTPUT_FOLDER   (writes SIZE/grindlemoor.png for each size)
"""
import math
import os
import struct
import sys
import zlib

SIZES = [48, 64, 128, 256]
SKY_TOP, SKY_LOW = (34, 30, 64), (120, 74, 96)
MOOR = (58, 78, 44)
STONE, STONE_DARK = (196, 188, 170), (120, 112, 100)
WAVE = (250, 214, 120)


def colour_at(x, y):
    """The colour, and its opacity, of the point (x, y) of the unit square (y down)."""
    # The rounded square that holds everything.
    r = 0.16
    dx = max(abs(x - 0.5) - (0.5 - r), 0.0)
    dy = max(abs(y - 0.5) - (0.5 - r), 0.0)
    if dx * dx + dy * dy > r * r:
        return (0, 0, 0), 0.0
    # The door.
    if 0.39 <= x <= 0.45 and 0.66 <= y <= 0.80:
        return (40, 32, 28), 1.0
    # The tower: a shaft, a wider top and three merlons.
    if 0.34 <= x <= 0.50 and 0.30 <= y <= 0.80:
        return (STONE_DARK if x > 0.45 else STONE), 1.0
    if 0.30 <= x <= 0.54 and 0.24 <= y <= 0.31:
        return STONE, 1.0
    if 0.17 <= y <= 0.24 and any(a <= x <= a + 0.05 for a in (0.30, 0.395, 0.49)):
        return STONE, 1.0
    # Three sound waves to the right of the tower's top.
    cx, cy = 0.52, 0.40
    d = math.hypot(x - cx, y - cy)
    angle = math.atan2(y - cy, x - cx)
    if abs(angle) < 0.75:
        for radius in (0.14, 0.24, 0.34):
            if abs(d - radius) < 0.025:
                return WAVE, 1.0
    # The moor, a low hill line, and the sky above it.
    hill = 0.74 + 0.05 * math.sin(x * 6.0 + 0.7)
    if y >= hill:
        return MOOR, 1.0
    t = y / hill
    return tuple(round(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_LOW)), 1.0


def render(size):
    rows = []
    n = 4
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    c, a = colour_at((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    for i in range(3):
                        acc[i] += c[i] * a
                    acc[3] += a
            alpha = acc[3] / (n * n)
            rgb = [round(acc[i] / acc[3]) if acc[3] else 0 for i in range(3)]
            row += bytes(rgb + [round(alpha * 255)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    out = sys.argv[1]
    for size in SIZES:
        folder = os.path.join(out, f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "grindlemoor.png"), "wb") as f:
            f.write(png(size, render(size)))


if __name__ == "__main__":
    main()
