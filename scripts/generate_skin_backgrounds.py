#!/usr/bin/env python3
"""Draws the window backgrounds offered by the skin window into skin/skin/ (PNG, 500 x 320).

The pictures are soft and dark, so the interface stays readable over them; the program scales them
to the window, which suits shapes without edges. An ordered dither hides the steps of the dark
gradients and keeps the files small. Run it again after changing a picture: python3
scripts/generate_skin_backgrounds.py
"""
import math
import os
import struct
import zlib

WIDTH, HEIGHT = 500, 320
OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "skin", "skin")

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def write_png(path, width, height, pixel, alpha=False):
    """pixel(x, y) gives floats 0..255 (r, g, b[, a])."""
    channels = 4 if alpha else 3
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            threshold = (BAYER[y % 4][x % 4] + 0.5) / 16.0
            for value in pixel(x, y)[:channels]:
                rows.append(max(0, min(255, int(value + threshold))))
    chunks = [
        (b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)),
        (b"IDAT", zlib.compress(bytes(rows), 9)),
        (b"IEND", b""),
    ]
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        for kind, data in chunks:
            out.write(struct.pack(">I", len(data)) + kind + data)
            out.write(struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def add(base, colour, amount):
    return tuple(base[i] + colour[i] * amount for i in range(3))


def glow(x, y, cx, cy, radius):
    dx, dy = (x - cx) / radius, (y - cy) / radius
    return math.exp(-(dx * dx + dy * dy))


def vignette(x, y, strength):
    dx, dy = x / WIDTH - 0.5, y / HEIGHT - 0.5
    return 1.0 - strength * (dx * dx + dy * dy) * 2.0


def aurora(x, y):
    base = mix((8, 12, 24), (12, 22, 38), y / HEIGHT)
    for centre, amplitude, phase, colour, width in (
        (120, 36, 0.0, (20, 150, 170), 26.0),
        (165, 28, 1.7, (30, 110, 210), 34.0),
    ):
        curve = centre + amplitude * math.sin(x / 85.0 + phase) + 14 * math.sin(x / 31.0 + phase * 2)
        band = math.exp(-((y - curve) / width) ** 2) * (0.55 + 0.45 * math.sin(x / 140.0 + phase))
        base = add(base, colour, 0.55 * band)
    return tuple(c * vignette(x, y, 0.9) for c in base)


def nebula(x, y):
    base = mix((14, 10, 30), (8, 8, 20), (x + y) / (WIDTH + HEIGHT))
    base = add(base, (110, 40, 150), 0.45 * glow(x, y, 360, 90, 150))
    base = add(base, (40, 60, 170), 0.40 * glow(x, y, 130, 230, 170))
    base = add(base, (170, 60, 140), 0.22 * glow(x, y, 250, 170, 70))
    return tuple(c * vignette(x, y, 0.8) for c in base)


def ember(x, y):
    base = mix((16, 15, 16), (10, 10, 12), y / HEIGHT)
    base = add(base, (190, 70, 20), 0.42 * glow(x, y, 470, 330, 190))
    base = add(base, (150, 30, 40), 0.22 * glow(x, y, 300, 360, 150))
    return tuple(c * vignette(x, y, 0.6) for c in base)


def abyss(x, y):
    base = mix((6, 22, 26), (4, 10, 14), y / HEIGHT)
    base = add(base, (20, 120, 110), 0.30 * glow(x, y, 250, -40, 230))
    # Slow ripples of light from above.
    ripple = 0.5 + 0.5 * math.sin(x / 23.0 + 3 * math.sin(y / 47.0))
    base = add(base, (20, 90, 90), 0.05 * ripple * max(0.0, 1.0 - y / HEIGHT))
    return tuple(c * vignette(x, y, 1.0) for c in base)


def dusk(x, y):
    base = mix((10, 16, 40), (30, 14, 44), (x / WIDTH) * 0.7 + (y / HEIGHT) * 0.3)
    for cx, cy, radius, colour, amount in (
        (80, 70, 30, (60, 120, 220), 0.30),
        (400, 240, 42, (150, 70, 200), 0.28),
        (300, 60, 18, (80, 170, 230), 0.30),
        (180, 260, 24, (120, 80, 210), 0.22),
        (460, 40, 14, (90, 150, 230), 0.25),
    ):
        distance = math.hypot(x - cx, y - cy)
        disc = 1.0 / (1.0 + math.exp((distance - radius) / 2.5))
        base = add(base, colour, amount * disc)
    return tuple(c * vignette(x, y, 0.6) for c in base)


def thumb_frame(x, y):
    """A rounded outline in the accent colour, drawn over a thumbnail under the mouse."""
    size, radius, width = 24, 8.0, 2.0
    cx = min(max(x + 0.5, radius), size - radius)
    cy = min(max(y + 0.5, radius), size - radius)
    distance = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    inside_outer = max(0.0, min(1.0, radius - distance + 0.5))
    inside_inner = max(0.0, min(1.0, radius - width - distance + 0.5))
    return (34, 184, 255, 255 * (inside_outer - inside_inner) - 0.5)


def main():
    os.makedirs(OUTPUT, exist_ok=True)
    for name, draw in (("aurora", aurora), ("nebula", nebula), ("ember", ember), ("abyss", abyss),
                       ("dusk", dusk)):
        write_png(os.path.join(OUTPUT, "bg_%s.png" % name), WIDTH, HEIGHT, draw)
    write_png(os.path.join(OUTPUT, "thumb_frame.png"), 24, 24, thumb_frame, alpha=True)


if __name__ == "__main__":
    main()
