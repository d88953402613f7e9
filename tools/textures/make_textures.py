#!/usr/bin/env python3
"""Makes the shop's surface textures: near-white patterns (tiles, bricks, wood, asphalt, slabs,
brushed steel, the cave's rock) that the materials tint with their colour and repeat in world space.

Deterministic (fixed seed); output committed under assets/textures/. Run:
python3 tools/textures/make_textures.py
"""

import random
import struct
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "assets" / "textures"
SIZE = 128
rng = random.Random(7)


def write_png(path, pixels):
    """pixels: rows of (r, g, b) or (r, g, b, a) tuples with values 0..255."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)
    colour_type = 6 if len(pixels[0][0]) == 4 else 2

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, colour_type, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                     + chunk(b"IEND", b""))


def grey(v):
    v = max(0, min(255, int(v)))
    return (v, v, v)


def value_noise(cells, seed):
    """Smooth noise in 0..1 that wraps around the texture's edges, so it tiles."""
    r = random.Random(seed)
    grid = [[r.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        fx, fy = x / SIZE * cells, y / SIZE * cells
        x0, y0 = int(fx) % cells, int(fy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        tx, ty = fx - int(fx), fy - int(fy)
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        top = grid[y0][x0] * (1 - tx) + grid[y0][x1] * tx
        bottom = grid[y1][x0] * (1 - tx) + grid[y1][x1] * tx
        return top * (1 - ty) + bottom * ty

    return at


def image(shade):
    return [[shade(x, y) for x in range(SIZE)] for y in range(SIZE)]


def tiles(count, grout, base=235, spread=12):
    """Square tiles with grout lines; each tile a slightly different shade."""
    step = SIZE // count
    tone = [[base - rng.random() * spread for _ in range(count)] for _ in range(count)]
    speck = value_noise(16, 3)

    def shade(x, y):
        if x % step < grout or y % step < grout:
            return grey(150)
        return grey(tone[y // step][x // step] + (speck(x, y) - 0.5) * 10)

    return image(shade)


def bricks():
    rows, cols, mortar = 8, 4, 3
    h, w = SIZE // rows, SIZE // cols
    tone = {(r, c): 215 + rng.random() * 35 for r in range(rows) for c in range(cols + 1)}
    grain = value_noise(32, 5)

    def shade(x, y):
        r = y // h
        shifted = x + (w // 2 if r % 2 else 0)
        c = (shifted // w) % cols
        if y % h < mortar or shifted % w < mortar:
            return grey(165)
        return grey(tone[(r, c)] + (grain(x, y) - 0.5) * 30)

    return image(shade)


def wood():
    grain = value_noise(8, 11)
    fine = value_noise(64, 12)

    def shade(x, y):
        rings = (y / SIZE * 10 + grain(x, y) * 3) % 1.0
        return grey(205 + 35 * abs(rings - 0.5) * 2 + (fine(x, y) - 0.5) * 14)

    return image(shade)


def asphalt():
    coarse = value_noise(16, 21)
    fine = value_noise(64, 22)

    def shade(x, y):
        speck = 30 if rng.random() < 0.02 else 0
        return grey(190 + (coarse(x, y) - 0.5) * 40 + (fine(x, y) - 0.5) * 30 + speck)

    return image(shade)


def brushed():
    streak = [rng.random() for _ in range(SIZE)]

    def shade(x, y):
        return grey(220 + (streak[y] - 0.5) * 30 + (streak[(x * 7) % SIZE] - 0.5) * 6)

    return image(shade)


def rock():
    """Rough stone: lumps of light and shade crossed by darker cracks where the noise folds."""
    lumps = value_noise(8, 31)
    grain = value_noise(48, 32)
    folds = value_noise(12, 33)

    def shade(x, y):
        crack = max(0.0, 1 - abs(folds(x, y) - 0.5) * 8)
        return grey(185 + (lumps(x, y) - 0.5) * 70 + (grain(x, y) - 0.5) * 36 - crack * 55)

    return image(shade)


def test_advert():
    """The creative of the simulated adverts: a 16:9 card with a warning-stripe border and a
    checked middle, plainly not a real advert (the overlay writes "TEST ADVERT" over it)."""
    w, h = 320, 180
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            border = x < 14 or x >= w - 14 or y < 14 or y >= h - 14
            if border:
                row.append((240, 190, 20) if ((x + y) // 12) % 2 == 0 else (25, 25, 25))
            else:
                cx, cy = (x - w / 2) / 60, (y - h / 2) / 60
                inside = cx * cx + cy * cy < 1
                check = ((x // 20) + (y // 20)) % 2 == 0
                row.append((200, 80, 40) if inside else (70, 90, 140) if check else (60, 78, 125))
        rows.append(row)
    return rows


def rain_streak():
    """A falling drop as a particle sees it: a thin white streak down the middle of a clear square,
    faint at its top and fullest near its foot, so that billboards of it read as rain, not dots."""
    size = 32
    rows = []
    for y in range(size):
        along = y / (size - 1)  # 0 at the top of the image
        strength = 0 if along < 0.08 or along > 0.95 else along ** 1.5
        row = []
        for x in range(size):
            across = max(0.0, 1 - abs(x - (size - 1) / 2) / 1.6)
            row.append((255, 255, 255, int(255 * strength * across)))
        rows.append(row)
    return rows


TEXTURES = {
    "floor_tiles": lambda: tiles(4, 3),
    "wall_tiles": lambda: tiles(8, 2, base=245, spread=6),
    "bricks": bricks,
    "wood": wood,
    "asphalt": asphalt,
    "slabs": lambda: tiles(2, 4, base=225, spread=20),
    "brushed_steel": brushed,
    "test_advert": test_advert,
    "rock": rock,
    "rain_streak": rain_streak,
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, make in TEXTURES.items():
        write_png(OUT / f"{name}.png", make())
    print(f"wrote {len(TEXTURES)} textures to assets/textures")


if __name__ == "__main__":
    main()
