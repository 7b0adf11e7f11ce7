#!/usr/bin/env python3
"""Makes N unit folders of valid, varied unit types for load benchmarks and stress tests.

usage: gen_units.py N UNITS_FOLDER [--sounds K] [--no-pictures] [--seed S]

Each folder gets a unit.txt (Windows line ends), K empty placeholder sounds per family
(placed1.mp3 .. moveK.mp3) and, unless --no-pictures, a 64 x 64 pic.bmp of one colour.
"""
import argparse
import os
import random
import struct

FAMILIES = ["placed", "selected", "attack", "invade", "hurt", "killed", "move"]
KINDS = ["soldier", "economy", "piercing attack", "catapult", "shield"]
SIDES = ["", "friend", "enemy"]


def bmp(colour, size=64):
    row = size * 3
    pixels = bytes(colour[::-1]) * size * size  # blue, green, red
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, row * size, 2835, 2835, 0, 0)
    return header + info + pixels


def unit_lines(n, rng):
    kind = KINDS[n % len(KINDS)]
    lo = rng.randint(0, 2)
    lines = [
        "name=Generated unit %d" % n,
        "description=A %s made for load tests." % kind,
        "health=%d" % rng.randint(10, 200),
        "range=%d-%d" % (lo, rng.randint(lo, 9)) if kind == "catapult" else "range=%d" % rng.randint(0, 9),
        "rof=%s" % rng.choice(["1", "0.5", "1,5", "2"]),
        "speed=%s" % rng.choice(["1", "0.5", "2", "0,75"]),
        kind,
    ]
    if SIDES[n % 3]:
        lines.append(SIDES[n % 3])
    lines += [
        "gold attack=%dr%d" % (rng.randint(10, 20), rng.randint(1, 10)),
        "silver attack=%d" % rng.randint(0, 10),
        "bronze attack=%d" % rng.randint(0, 10),
        "gold armor=%d" % rng.randint(-20, 60),
        "silver armor=%d" % rng.randint(-20, 60),
        "bronze armor=r%d" % rng.randint(1, 6),
    ]
    fluffy = rng.randint(0, 100)
    confusion = rng.randint(0, 100 - fluffy)
    lines += ["fluffy=%d" % fluffy, "confusion=%d" % confusion, "anger=%d" % (100 - fluffy - confusion)]
    for family in ["attack", "kill", "hurt", "killed"]:
        for k in range(1, 4):
            lines.append("%s phrase[%d]=$n and $t, phrase %d" % (family, k, k))
    return lines


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("count", type=int)
    ap.add_argument("folder")
    ap.add_argument("--sounds", type=int, default=3)
    ap.add_argument("--no-pictures", action="store_true")
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    for n in range(1, args.count + 1):
        folder = os.path.join(args.folder, "unit%04d" % n)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "unit.txt"), "wb") as f:
            f.write(("\r\n".join(unit_lines(n, rng)) + "\r\n").encode("utf-8"))
        for family in FAMILIES:
            for k in range(1, args.sounds + 1):
                open(os.path.join(folder, "%s%d.mp3" % (family, k)), "wb").close()
        if not args.no_pictures:
            with open(os.path.join(folder, "pic.bmp"), "wb") as f:
                f.write(bmp((rng.randrange(256), rng.randrange(256), rng.randrange(256))))


if __name__ == "__main__":
    main()
