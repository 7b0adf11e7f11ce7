#!/usr/bin/env python3
"""Draws each unit's 64 by 64 pic.bmp (24-bit, uncompressed) from what its unit.txt says.

The ground colour tells the side (green friend, red enemy, gold both), the emblem tells the kind
(sword, sack, arrow, boulder, shield), and a pattern drawn from the unit's name tells the types apart.
Usage: make_pictures.py UNITS_FOLDER
"""
import hashlib
import math
import os
import struct
import sys

SIZE = 64
SIDES = {0: (46, 110, 52), 1: (132, 36, 36), 2: (150, 118, 40)}  # friend, enemy, both
KINDS = ["soldier", "economy", "piercing attack", "catapult", "shield"]
INK = (236, 230, 214)
SHADE = (28, 24, 20)


def unit_facts(path):
    """Name, kind and side as the game reads them: whole-line words and name= in any letter case."""
    name, kind, side = "", 0, 2
    with open(path, encoding="cp1252", errors="replace") as f:
        for line in f.read().splitlines():
            low = line.lower()
            if low.startswith("name="):
                name = line[5:]
            elif low in KINDS:
                kind = KINDS.index(low)
            elif low == "friend":
                side = 0
            elif low == "enemy":
                side = 1
    return name, kind, side


class Picture:
    def __init__(self, ground):
        self.px = [[ground] * SIZE for _ in range(SIZE)]

    def put(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def rect(self, x1, y1, x2, y2, c):
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def line(self, x1, y1, x2, y2, c, width=1):
        steps = max(abs(x2 - x1), abs(y2 - y1), 1)
        for i in range(steps + 1):
            x = round(x1 + (x2 - x1) * i / steps)
            y = round(y1 + (y2 - y1) * i / steps)
            self.rect(x - width // 2, y - width // 2, x + width // 2, y + width // 2, c)

    def bmp(self):
        row = SIZE * 3  # 192 bytes: already a multiple of four, no padding
        header = b"BM" + struct.pack("<IHHI", 54 + row * SIZE, 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, row * SIZE, 2835, 2835, 0, 0)
        body = bytearray()
        for y in range(SIZE - 1, -1, -1):  # bottom row first
            for r, g, b in self.px[y]:
                body += bytes((b, g, r))
        return header + info + bytes(body)


def pattern(pic, seed, ground):
    """A border of marks and scattered tufts, different for every name."""
    lighter = tuple(min(255, v + 40) for v in ground)
    darker = tuple(max(0, v - 40) for v in ground)
    for i in range(0, SIZE, 4):
        if seed[i % len(seed)] & 1:
            pic.rect(i, 0, i + 1, 2, lighter)
            pic.rect(SIZE - 2 - i, SIZE - 3, SIZE - 1 - i, SIZE - 1, lighter)
    for i in range(10):
        x = 4 + seed[i] % 56
        y = 4 + seed[i + 10] % 56
        pic.line(x, y, x + 1, y - 3, darker)


def emblem(pic, kind, seed):
    accent = (80 + seed[20] % 170, 80 + seed[21] % 170, 80 + seed[22] % 170)
    if kind == 0:  # soldier: a sword
        pic.line(20, 46, 44, 14, INK, 4)
        pic.line(16, 36, 30, 50, accent, 4)
        pic.disc(17, 49, 3, accent)
    elif kind == 1:  # economy: a sack of goods
        pic.disc(32, 38, 15, accent)
        pic.rect(27, 18, 37, 24, accent)
        pic.line(26, 25, 38, 25, SHADE, 2)
        pic.disc(32, 40, 5, INK)
    elif kind == 2:  # piercing attack: an arrow through a line of marks
        for x in (18, 30, 42):
            pic.rect(x, 22, x + 3, 42, accent)
        pic.line(8, 32, 52, 32, INK, 3)
        for d in range(7):
            pic.line(52 - d, 32 - d, 52 - d, 32 + d, INK)
        pic.line(8, 32, 4, 27, INK, 2)
        pic.line(8, 32, 4, 37, INK, 2)
    elif kind == 3:  # catapult: a boulder on its arc
        for i in range(24):
            a = math.pi * i / 23
            pic.put(round(32 - 22 * math.cos(a)), round(48 - 30 * math.sin(a)), INK)
        pic.disc(46, 26, 8, accent)
        pic.rect(8, 48, 24, 54, INK)
    else:  # shield: a round shield with a boss
        pic.disc(32, 32, 20, INK)
        pic.disc(32, 32, 17, accent)
        pic.disc(32, 32, 5, INK)
        pic.line(32, 13, 32, 51, SHADE, 2)


def draw(unit_folder):
    name, kind, side = unit_facts(os.path.join(unit_folder, "unit.txt"))
    seed = hashlib.sha256(name.encode("utf-8")).digest()
    ground = SIDES[side]
    pic = Picture(ground)
    pattern(pic, seed, ground)
    emblem(pic, kind, seed)
    with open(os.path.join(unit_folder, "pic.bmp"), "wb") as f:
        f.write(pic.bmp())


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_pictures.py UNITS_FOLDER")
    units = sys.argv[1]
    for entry in sorted(os.listdir(units)):
        folder = os.path.join(units, entry)
        if os.path.isfile(os.path.join(folder, "unit.txt")):
            draw(folder)
            print("picture: Units/" + entry)


if __name__ == "__main__":
    main()
