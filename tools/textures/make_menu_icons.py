#!/usr/bin/env python3
"""Makes the main menu's icons with transparent surroundings: the rating stars (lit and unlit),
a coin, a box of tissues, a padlock and a tick, and the shade behind the main screen's buttons that
fades out to the right. White or coloured on transparent; the images tint them.

Deterministic; output committed under assets/textures/menu/. Run:
python3 tools/textures/make_menu_icons.py
"""

import math
import struct
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "assets" / "textures" / "menu"
SIZE = 96
SAMPLES = 4  # per axis, for smooth edges


def write_rgba_png(path, size, shade):
    """shade(x, y) gives (r, g, b, a) in 0..1 for a point of the unit square (y down)."""
    rows = []
    for py in range(size):
        row = bytearray(b"\x00")
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = shade((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    acc = [acc[0] + r * a, acc[1] + g * a, acc[2] + b * a, acc[3] + a]
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            colour = [c / acc[3] if acc[3] else 0 for c in acc[:3]]
            row += bytes(int(round(255 * max(0, min(1, v)))) for v in (*colour, alpha))
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
                     + chunk(b"IEND", b""))


def inside_polygon(x, y, points):
    inside = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


STAR = [(0.5 + (0.47 if i % 2 == 0 else 0.19) * math.sin(i * math.pi / 5),
         0.53 - (0.47 if i % 2 == 0 else 0.19) * math.cos(i * math.pi / 5)) for i in range(10)]
CLEAR = (0, 0, 0, 0)


def star(fill, rim):
    def shade(x, y):
        if not inside_polygon(x, y, STAR):
            return CLEAR
        # A darker rim: the point is near the edge when a slightly smaller star misses it.
        inner = [(0.5 + (px - 0.5) * 0.86, 0.53 + (py - 0.53) * 0.86) for px, py in STAR]
        return (*(fill if inside_polygon(x, y, inner) else rim), 1)
    return shade


def coin(x, y):
    d = math.hypot(x - 0.5, y - 0.5)
    if d > 0.47:
        return CLEAR
    if d > 0.38 or abs(d - 0.24) < 0.025:
        return (0.85, 0.55, 0.08, 1)
    return (1.0, 0.8, 0.2, 1)


def padlock(x, y):
    body = 0.18 <= x <= 0.82 and 0.45 <= y <= 0.92
    d = math.hypot(x - 0.5, y - 0.45)
    shackle = y <= 0.45 and 0.2 <= d <= 0.3
    keyhole = math.hypot(x - 0.5, y - 0.62) < 0.07 or (0.47 <= x <= 0.53 and 0.62 <= y <= 0.8)
    if body and not keyhole or shackle:
        return (1, 1, 1, 1)
    return CLEAR


def tick(x, y):
    def near(ax, ay, bx, by):
        t = max(0, min(1, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
        return math.hypot(x - ax - t * (bx - ax), y - ay - t * (by - ay)) < 0.08
    return (1, 1, 1, 1) if near(0.15, 0.55, 0.4, 0.8) or near(0.4, 0.8, 0.88, 0.22) else CLEAR


def tissue(x, y):
    """A box of paper tissues with one pulled up."""
    if 0.12 <= x <= 0.88 and 0.5 <= y <= 0.9:
        return (0.35, 0.6, 0.9, 1) if abs(y - 0.7) > 0.05 else (0.9, 0.9, 1, 1)
    if ((x - 0.5) / 0.26) ** 2 + ((y - 0.42) / 0.3) ** 2 <= 1 and y <= 0.52:
        return (1, 1, 1, 1)
    return CLEAR


def shade_fade(x, y):
    """Solid over the left half, then fading smoothly to nothing at the right edge: no seam."""
    t = max(0.0, min(1.0, (x - 0.5) / 0.5))
    return (1, 1, 1, 1 - t * t * (3 - 2 * t))


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    icons = {"star_on": star((1.0, 0.8, 0.15), (0.85, 0.5, 0.05)),
             "star_off": star((0.35, 0.35, 0.42), (0.22, 0.22, 0.28)),
             "coin": coin, "padlock": padlock, "tick": tick, "tissue": tissue, "shade_fade": shade_fade}
    for name, shade in icons.items():
        write_rgba_png(OUT / f"{name}.png", SIZE, shade)
    print(f"wrote {len(icons)} icons to assets/textures/menu")


if __name__ == "__main__":
    main()
