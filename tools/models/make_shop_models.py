"""Builds the shop's and the street's low-poly models and exports each as a .glb.

Every model is one mesh coloured through one small palette texture (assets/textures/palette.png,
written here too): each face's texture coordinates sit in the middle of its colour's cell, so all
the props share the one material (materials/shop/props.json) and draw as one mesh each. Parts that
glow (lit windows, the grill's heater, the lamps' bulbs) are models of their own, drawn
unlit with the same palette (materials/shop/props_glow.json).

Coordinates are the game's: x right, y up, z towards the street; sizes in metres.

Run headless (Debian's blender):  blender -b -P tools/models/make_shop_models.py [-- NAME ...]
(names of the model functions below, to write only those).
"""

import json
import math
import random
import struct
import sys
import zlib
from pathlib import Path

import bmesh
from mathutils import Matrix, Vector

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"

# ---- the palette ---------------------------------------------------------------------------

GRID, CELL = 8, 16
PALETTE = {
    "steel": (168, 172, 178), "steel_dark": (70, 74, 80), "steel_edge": (120, 124, 130), "black": (22, 22, 25),
    "white": (232, 232, 228), "fridge_inside": (205, 215, 225), "red": (200, 30, 28), "green": (30, 150, 60),
    "can_top": (190, 192, 196), "wood": (140, 92, 50), "wood_light": (196, 150, 98), "wood_dark": (90, 56, 30),
    "meat": (122, 58, 24), "meat_crust": (84, 36, 14), "meat_cut": (170, 96, 56), "lavash": (232, 206, 150),
    "lavash_spot": (185, 135, 75), "sauce_white": (245, 242, 228), "sauce_red": (196, 40, 26),
    "bottle_cap": (235, 190, 30), "lettuce": (90, 170, 50), "lettuce_dark": (50, 120, 35), "tomato": (210, 50, 35),
    "cucumber": (150, 200, 90), "onion": (225, 215, 235), "cheese": (255, 222, 100), "cheese_light": (255, 240, 170),
    "paper": (240, 236, 222), "paper_print": (190, 60, 40), "gun": (36, 36, 40), "gun_grip": (70, 50, 38),
    "plastic": (48, 50, 56), "screen_off": (18, 30, 26), "mat": (170, 30, 26), "mat_rim": (240, 190, 40),
    "brick_a": (120, 62, 48), "brick_b": (92, 84, 96), "brick_c": (120, 110, 86), "stone": (150, 146, 136),
    "frame": (225, 225, 215), "glass_dark": (22, 28, 40), "door": (70, 44, 30), "roof": (55, 52, 56),
    "lamp_post": (40, 46, 44), "asphalt_line": (225, 225, 215), "curb": (128, 128, 124), "rubber": (30, 30, 32),
    # Glowing cells (drawn unlit): the colours are what the eye sees.
    "glow_window": (255, 196, 110), "glow_window_cool": (200, 215, 255), "glow_screen": (60, 150, 110),
    "glow_heater": (255, 110, 40), "glow_bulb": (255, 226, 160), "glow_curtain": (230, 150, 80),
    "glow_led": (255, 40, 30), "glow_fridge": (220, 235, 255),
}
CELL_OF = {name: i for i, name in enumerate(PALETTE)}
assert len(PALETTE) <= GRID * GRID


def write_palette():
    size = GRID * CELL
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            i = (y // CELL) * GRID + x // CELL
            row += bytes(list(PALETTE.values())[i] if i < len(PALETTE) else (255, 0, 255))
        rows.append(b"\x00" + bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    (ASSETS / "textures" / "palette.png").write_bytes(png + chunk(b"IEND", b""))


def cell_uv(colour):
    """The middle of the colour's cell. Image rows run top to bottom and the game reads v = 0 at the
    top row, which the glTF export and the loader's flip together keep."""
    i = CELL_OF[colour]
    return ((i % GRID + 0.5) / GRID, (i // GRID + 0.5) / GRID)


# ---- building blocks ---------------------------------------------------------------------------


def to_blender(v):
    """Game (x, y up, z forward) to Blender (x, y forward, z up); the glTF export and the loader map
    it back."""
    return Vector((v[0], v[2], v[1]))


class Model:
    """Parts added one by one into one mesh; each part is one colour."""

    def __init__(self, name):
        self.name = name
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.new("UVMap")
        self.part = self.bm.faces.layers.int.new("part")
        self.part_area = []
        self.rng = random.Random(name)

    def _finish(self, geom, colour, smooth=False):
        faces = [g for g in geom if isinstance(g, bmesh.types.BMFace)]
        u, v = cell_uv(colour)
        self.part_area.append(sum(f.calc_area() for f in faces))
        for f in faces:
            f[self.part] = len(self.part_area) - 1
            f.smooth = smooth
            for loop in f.loops:
                loop[self.uv].uv = (u, v)
        return faces

    def _place(self, verts, pos, rot):
        m = Matrix.Translation(to_blender(pos))
        if rot:
            # Rotations in degrees about the game's axes, applied y (up) last as the engine does.
            rx, ry, rz = rot
            m = m @ Matrix.Rotation(math.radians(-ry), 4, "Z") @ Matrix.Rotation(math.radians(-rx), 4, "X") \
                @ Matrix.Rotation(math.radians(-rz), 4, "Y")
        bmesh.ops.transform(self.bm, matrix=m, verts=verts)

    def box(self, colour, pos, size, rot=None):
        geom = bmesh.ops.create_cube(self.bm, size=1.0)["verts"]
        bmesh.ops.scale(self.bm, vec=to_blender(size), verts=geom)
        self._place(geom, pos, rot)
        return self._finish(list({f for v in geom for f in v.link_faces}), colour)

    def cyl(self, colour, pos, radius, height, seg=12, top=None, rot=None, smooth=True, caps=True):
        """Upright along y, centred on pos; `top` is the top radius for a cone."""
        res = bmesh.ops.create_cone(self.bm, cap_ends=caps, cap_tris=False, segments=seg, radius1=radius,
                                    radius2=radius if top is None else top, depth=height)
        verts = res["verts"]
        self._place(verts, pos, rot)
        faces = list({f for v in verts for f in v.link_faces})
        self._finish(faces, colour, smooth)
        for f in faces:  # caps stay flat
            if len(f.verts) > 4:
                f.smooth = False
        return faces

    def lumps(self, colours, centre, area, count, size, height=0.0):
        """A heap of small chunks scattered over an (x, z) area, piled towards the middle."""
        for i in range(count):
            x = (self.rng.random() - 0.5) * area[0]
            z = (self.rng.random() - 0.5) * area[1]
            pile = 1 - min(1, (abs(x) / area[0] + abs(z) / area[1]))
            y = self.rng.random() * height * pile
            s = size * (0.7 + self.rng.random() * 0.6)
            self.box(colours[i % len(colours)], (centre[0] + x, centre[1] + y + s / 2, centre[2] + z),
                     (s, s * 0.6, s * (0.8 + self.rng.random())), rot=(0, self.rng.random() * 180, 0))

    def export(self, folder):
        bmesh.ops.triangulate(self.bm, faces=self.bm.faces[:])
        self.bm.normal_update()
        out = ASSETS / "models" / folder / f"{self.name}.glb"
        out.parent.mkdir(parents=True, exist_ok=True)
        # Small parts first: details mostly lie in front of the big shapes they sit on, so
        # the pixels behind them fail the depth test before they are shaded.
        faces = sorted(self.bm.faces, key=lambda f: (self.part_area[f[self.part]], f[self.part]))
        out.write_bytes(glb(faces, self.uv, self.name))
        print(f"wrote {out.relative_to(ROOT)}: {len(self.bm.faces)} triangles")
        self.bm.free()


def gltf_vec(v):
    """Blender (x, y forward, z up) to glTF (x, y up, z backwards)."""
    return (v[0], v[2], -v[1])


def glb(faces, uv_layer, name):
    """A binary glTF of the triangles: one mesh, one primitive with positions, normals, texture
    coordinates and 16- or 32-bit indices. Written here rather than by Blender's exporter, which
    needs numpy; vertices are shared where position, normal and coordinates agree."""
    index_of, verts, indices = {}, [], []
    for f in faces:
        for loop in f.loops:
            n = loop.vert.normal if f.smooth else f.normal
            u, v = loop[uv_layer].uv
            key = (gltf_vec(loop.vert.co), gltf_vec(n), (u, 1.0 - v))
            key = tuple(round(c, 5) + 0.0 for part in key for c in part)  # no -0.0: the same bytes every run
            if key not in index_of:
                index_of[key] = len(verts)
                verts.append(key)
            indices.append(index_of[key])
    count = len(verts)
    vertex_data = b"".join(struct.pack("<8f", *k) for k in verts)
    wide = count > 65535
    index_data = struct.pack(f"<{len(indices)}{'I' if wide else 'H'}", *indices)
    index_data += b"\0" * (-len(index_data) % 4)
    lo = [min(k[i] for k in verts) for i in range(3)]
    hi = [max(k[i] for k in verts) for i in range(3)]
    doc = {
        "asset": {"version": "2.0", "generator": "tools/models/make_shop_models.py"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": name}],
        "meshes": [{"name": name, "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2},
                                                   "indices": 3}]}],
        "buffers": [{"byteLength": len(vertex_data) + len(index_data)}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": len(vertex_data), "byteStride": 32,
                         "target": 34962},
                        {"buffer": 0, "byteOffset": len(vertex_data), "byteLength": len(index_data),
                         "target": 34963}],
        "accessors": [
            {"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": count, "type": "VEC3",
             "min": lo, "max": hi},
            {"bufferView": 0, "byteOffset": 12, "componentType": 5126, "count": count, "type": "VEC3"},
            {"bufferView": 0, "byteOffset": 24, "componentType": 5126, "count": count, "type": "VEC2"},
            {"bufferView": 1, "componentType": 5125 if wide else 5123, "count": len(indices), "type": "SCALAR"},
        ],
    }
    text = json.dumps(doc, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    binary = vertex_data + index_data
    chunks = struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(binary), b"BIN\0") + binary
    return struct.pack("<4sII", b"glTF", 2, 12 + len(chunks)) + chunks


MODELS = []


def model(folder):
    def register(make):
        MODELS.append((folder, make))
        return make
    return register


# ---- the shop -----------------------------------------------------------------------------------


@model("shop")
def counter():
    """Origin on the floor under the middle of the counter; the player's side is -z."""
    m = Model("counter")
    m.box("steel_dark", (0, 0.05, 0), (3.16, 0.1, 0.56))  # plinth
    m.box("steel", (0, 0.55, 0), (3.2, 0.9, 0.6))
    m.box("steel_dark", (0, 1.02, 0), (3.3, 0.04, 0.7))  # the top
    m.box("steel_edge", (0, 1.02, -0.352), (3.3, 0.05, 0.012))
    for i in range(4):  # cupboard doors on the player's side, with handles
        x = -1.2 + i * 0.8
        m.box("steel_edge", (x, 0.55, -0.305), (0.74, 0.8, 0.012))
        m.box("black", (x + 0.28, 0.8, -0.318), (0.03, 0.18, 0.02))
    m.box("wood", (0, 0.55, 0.306), (3.2, 0.86, 0.012))  # the street side: wood with a red band
    m.box("red", (0, 0.85, 0.314), (3.2, 0.12, 0.01))
    return m


@model("shop")
def handover_mat():
    """A rubber mat lying on the counter top, its origin under its middle."""
    m = Model("handover_mat")
    m.box("mat_rim", (0, 0.006, 0), (0.46, 0.012, 0.31))
    m.box("mat", (0, 0.009, 0), (0.4, 0.012, 0.25))
    for i in range(5):
        m.box("mat_rim", (-0.16 + i * 0.08, 0.0155, 0), (0.015, 0.002, 0.2))
    return m


@model("shop")
def shutter():
    """The rolling shutter's curtain in a unit box (the scene scales it to the window): ribs across it
    and a bottom bar with a handle."""
    m = Model("shutter")
    slats = 12
    pitch = 0.94 / slats
    for i in range(slats):  # side by side at two depths, with nothing drawn behind them
        y = 0.5 - (i + 0.5) * pitch
        m.box("steel" if i % 2 else "steel_edge", (0, y, 0), (1, pitch, 1.0 if i % 2 else 0.7))
    m.box("steel_dark", (0, -0.47, 0), (1, 0.06, 1.3))
    m.box("black", (0, -0.44, -0.9), (0.06, 0.03, 0.6))
    return m


def can(m, colour, pos, seg=10, bottom=True):
    """A soda can standing on its middle; the cans behind the glass are plainer."""
    x, y, z = pos
    m.cyl(colour, (x, y, z), 0.035, 0.12, seg=seg)
    m.cyl("white", (x, y + 0.01, z), 0.0355, 0.025, seg=seg)
    m.cyl("can_top", (x, y + 0.065, z), 0.03, 0.012, seg=seg)
    if bottom:
        m.cyl("can_top", (x, y - 0.065, z), 0.03, 0.012, seg=seg)


@model("shop")
def can_red():
    m = Model("can_red")
    can(m, "red", (0, 0, 0))
    return m


@model("shop")
def can_green():
    m = Model("can_green")
    can(m, "green", (0, 0, 0))
    return m


@model("shop")
def fridge_body():
    """A drinks cabinet open at +x, where its glass door hangs; origin on the floor in its middle."""
    m = Model("fridge_body")
    m.box("white", (-0.38, 1.0, 0), (0.04, 2.0, 0.8))
    m.box("fridge_inside", (-0.355, 1.0, 0), (0.01, 1.9, 0.72))
    m.box("white", (0, 1.98, 0), (0.8, 0.04, 0.8))
    m.box("black", (0, 0.04, 0), (0.8, 0.08, 0.8))
    for z in (-0.38, 0.38):
        m.box("white", (0, 1.0, z), (0.8, 2.0, 0.04))
        m.box("fridge_inside", (0, 1.0, z - 0.025 * (1 if z > 0 else -1)), (0.72, 1.9, 0.01))
    m.box("red", (0.02, 2.12, 0), (0.84, 0.24, 0.84))  # the lit brand header
    m.box("white", (0.445, 2.12, 0), (0.01, 0.08, 0.6))
    for y in (0.78, 1.18, 1.58):  # wire shelves
        m.box("steel_edge", (0, y - 0.005, 0), (0.72, 0.01, 0.72))
        for i in range(6):
            m.box("steel", (-0.3 + i * 0.12, y + 0.002, 0), (0.01, 0.006, 0.72))
    colours = ("red", "green")
    for row, y in enumerate((0.15, 0.86, 1.26, 1.66)):
        for i in range(5):
            z = -0.28 + i * 0.14
            can(m, colours[(i + row) % 2], (-0.3, y, z), seg=6, bottom=False)
            if row in (0, 3):
                can(m, colours[(i + row + 1) % 2], (0.0, y, z), seg=6, bottom=False)
    return m


@model("shop")
def fridge_door_frame():
    """The white frame and the handle round the door's glass, in the door's own space."""
    m = Model("fridge_door_frame")
    for z in (-0.355, 0.355):
        m.box("white", (0, 0, z), (0.05, 1.9, 0.05))
    for y in (-0.91, 0.91):
        m.box("white", (0, y, 0), (0.05, 0.08, 0.76))
    m.box("steel", (0.055, 0.1, 0.3), (0.025, 0.42, 0.025))
    for y in (-0.08, 0.28):
        m.box("steel", (0.035, y, 0.3), (0.03, 0.025, 0.02))
    return m


@model("shop")
def grill():
    """The shawarma grill's cabinet: origin on the floor under its middle; the spit stands above it,
    the heater behind the spit (-z) and the knobs face the counter (+z)."""
    m = Model("grill")
    m.box("steel_dark", (0, 0.5, 0), (0.8, 1.0, 0.7))
    m.box("steel", (0, 1.01, 0), (0.82, 0.03, 0.72))
    m.box("black", (0, 1.03, 0), (0.5, 0.02, 0.45))  # the drip tray under the spit
    m.box("steel", (0, 0.6, 0.352), (0.7, 0.5, 0.01))
    for i in range(3):
        m.cyl("black", (-0.2 + i * 0.2, 0.72, 0.37), 0.03, 0.03, seg=8, rot=(90, 0, 0))
    m.box("steel_dark", (0, 1.5, -0.34), (0.62, 0.92, 0.05))  # the heater's housing
    m.box("steel", (0, 1.98, -0.22), (0.62, 0.04, 0.3))
    for x in (-0.3, 0.3):
        m.box("steel", (x, 1.5, -0.32), (0.03, 0.92, 0.07))
    m.box("steel", (0.3, 1.0, 0.46), (0.3, 0.02, 0.24))  # the shelf the cut meat lies on
    m.box("steel_dark", (0.3, 0.95, 0.37), (0.2, 0.08, 0.04))
    return m


@model("shop")
def grill_heater():
    """The glowing element behind the spit (drawn unlit)."""
    m = Model("grill_heater")
    for i in range(5):
        m.box("glow_heater", (0, -0.32 + i * 0.16, 0), (0.5, 0.08, 0.02))
    return m


@model("shop")
def meat_cone():
    """The meat on its spit, in the spit's space: a cone of stacked layers, wider at the top."""
    m = Model("meat_cone")
    m.cyl("steel", (0, 0, 0), 0.015, 1.2, seg=6)
    m.cyl("steel", (0, 0.33, 0), 0.06, 0.02, seg=10)
    m.cyl("steel", (0, -0.43, 0), 0.17, 0.02, seg=14)
    layers = 6
    for i in range(layers):
        y0 = -0.4 + i * 0.7 / layers
        r0 = 0.11 + 0.06 * i / layers
        r1 = 0.11 + 0.06 * (i + 1) / layers
        m.cyl("meat" if i % 2 else "meat_crust", (0, y0 + 0.35 / layers, 0), r0, 0.7 / layers, seg=12, top=r1)
    m.cyl("meat_crust", (0, 0.31, 0), 0.17, 0.02, seg=12, top=0.05)
    return m


@model("shop")
def knife():
    m = Model("knife")
    m.box("steel", (0, -0.03, 0), (0.008, 0.19, 0.05))
    m.box("steel_edge", (0, -0.03, 0.028), (0.004, 0.19, 0.008))
    m.box("black", (0, 0.1, -0.005), (0.025, 0.08, 0.03))
    return m


@model("shop")
def meat_slices():
    """Cut portions on a small plate, origin at the portions' middle."""
    m = Model("meat_slices")
    m.cyl("steel", (0, -0.015, 0), 0.11, 0.01, seg=12, smooth=False)
    for i in range(7):
        a = i * 0.9
        m.box("meat_cut" if i % 2 else "meat_crust", (math.cos(a) * 0.03, -0.005 + i * 0.006, math.sin(a) * 0.025),
              (0.1, 0.008, 0.035), rot=(0, i * 37, 4))
    return m


@model("shop")
def lever_arm():
    m = Model("lever_arm")
    m.cyl("black", (0, 0.1, 0), 0.012, 0.2, seg=6)
    m.cyl("red", (0, 0.205, 0), 0.02, 0.02, seg=8, top=0.032)  # the knob
    m.cyl("red", (0, 0.23, 0), 0.032, 0.03, seg=8, top=0.018)
    return m


@model("shop")
def prep_table():
    """The steel table along the right wall, origin on the floor under its middle; the wall is +x."""
    m = Model("prep_table")
    m.box("steel", (0, 0.88, 0), (0.8, 0.04, 2.6))
    m.box("steel_edge", (-0.4, 0.86, 0), (0.02, 0.07, 2.6))
    m.box("steel", (0.39, 1.0, 0), (0.02, 0.24, 2.6))  # the splash-back
    m.box("steel_dark", (0, 0.18, 0), (0.74, 0.03, 2.5))  # the shelf below
    for x in (-0.36, 0.36):
        for z in (-1.26, 0, 1.26):
            m.box("steel_edge", (x, 0.43, z), (0.04, 0.86, 0.04))
    for i in range(3):  # boxes on the shelf below
        m.box("paper" if i % 2 else "wood_light", (-0.05, 0.32, -0.8 + i * 0.75), (0.5, 0.25, 0.45))
    return m


def tray(m):
    """A steel pan on the table; its floor at y 0.01, its rim at 0.07."""
    m.box("steel_edge", (0, 0.005, 0), (0.42, 0.01, 0.32))
    for z in (-0.155, 0.155):
        m.box("steel", (0, 0.035, z), (0.42, 0.07, 0.01))
    for x in (-0.205, 0.205):
        m.box("steel", (x, 0.035, 0), (0.01, 0.07, 0.32))


def lavash_sheet(m, pos, size, turn=0, spots=9):
    """A sheet of flatbread with the brown spots of its baking (on top, where they show)."""
    m.box("lavash", pos, size, rot=(0, turn, 0))
    for i in range(spots):
        x = (m.rng.random() - 0.5) * size[0] * 0.8
        z = (m.rng.random() - 0.5) * size[2] * 0.8
        m.box("lavash_spot", (pos[0] + x, pos[1] + size[1] / 2 + 0.001, pos[2] + z), (0.04, 0.002, 0.03),
              rot=(0, m.rng.random() * 90, 0))


@model("shop")
def tray_lavash():
    m = Model("tray_lavash")
    tray(m)
    for i in range(8):
        lavash_sheet(m, (0, 0.016 + i * 0.012, 0), (0.36, 0.011, 0.27), turn=(i - 3) * 4, spots=6 if i == 7 else 0)
    # the top one folded over, the way a sheet is taken
    lavash_sheet(m, (-0.09, 0.118, 0), (0.18, 0.011, 0.27), turn=-6)
    return m


def bottle(m, colour, pos):
    x, y, z = pos
    m.cyl(colour, (x, y + 0.075, z), 0.033, 0.15, seg=10)
    m.cyl(colour, (x, y + 0.16, z), 0.033, 0.02, seg=10, top=0.015)
    m.cyl("bottle_cap", (x, y + 0.185, z), 0.012, 0.03, seg=8, top=0.004)


@model("shop")
def tray_sauce():
    m = Model("tray_sauce")
    tray(m)
    bottle(m, "sauce_white", (-0.1, 0.01, -0.05))
    bottle(m, "sauce_red", (0.0, 0.01, 0.06))
    bottle(m, "sauce_white", (0.1, 0.01, -0.05))
    return m


@model("shop")
def tray_salad():
    m = Model("tray_salad")
    tray(m)
    m.lumps(["lettuce", "lettuce_dark", "lettuce", "tomato", "lettuce", "cucumber", "onion"], (0, 0.01, 0),
            (0.36, 0.26), 65, 0.04, height=0.05)
    return m


def shreds(m, centre, area, count, height):
    for i in range(count):
        x = (m.rng.random() - 0.5) * area[0]
        z = (m.rng.random() - 0.5) * area[1]
        pile = 1 - min(1, abs(x) / area[0] + abs(z) / area[1])
        y = centre[1] + 0.004 + m.rng.random() * height * pile
        m.box("cheese" if i % 3 else "cheese_light", (centre[0] + x, y, centre[2] + z), (0.045, 0.006, 0.008),
              rot=(0, m.rng.random() * 180, 0))


@model("shop")
def tray_cheese():
    m = Model("tray_cheese")
    tray(m)
    shreds(m, (0, 0.01, 0), (0.36, 0.26), 110, 0.05)
    return m


@model("shop")
def tray_meat():
    m = Model("tray_meat")
    tray(m)
    return m


@model("shop")
def board():
    """The wooden board, its underside at y 0."""
    m = Model("board")
    m.box("wood_light", (0, 0.015, 0), (0.55, 0.03, 0.38))
    for z in (-0.185, 0.185):
        m.box("wood", (0, 0.015, z), (0.55, 0.031, 0.012))
    m.box("wood_dark", (0.24, 0.031, 0), (0.04, 0.002, 0.1))
    return m


@model("shop")
def layer_paper():
    m = Model("layer_paper")
    m.box("paper", (0, 0, 0), (0.46, 0.004, 0.34))
    for z in (-0.14, 0.14):
        m.box("paper_print", (0, 0.0025, z), (0.46, 0.001, 0.025))
    return m


@model("shop")
def layer_lavash():
    m = Model("layer_lavash")
    lavash_sheet(m, (0, 0, 0), (0.42, 0.008, 0.3))
    return m


@model("shop")
def layer_sauce():
    """A zig-zag of garlic sauce with a line of red."""
    m = Model("layer_sauce")
    for i in range(7):
        m.box("sauce_white", (-0.14 + i * 0.047, 0, 0), (0.06, 0.008, 0.012), rot=(0, 55 if i % 2 else -55, 0))
    m.box("sauce_red", (0, 0.003, 0.02), (0.3, 0.008, 0.01))
    return m


@model("shop")
def layer_salad():
    m = Model("layer_salad")
    m.lumps(["lettuce", "lettuce_dark", "tomato", "lettuce", "cucumber"], (0, -0.01, 0), (0.3, 0.09), 30, 0.028,
            height=0.01)
    return m


@model("shop")
def layer_cheese():
    m = Model("layer_cheese")
    shreds(m, (0, -0.006, 0), (0.28, 0.07), 36, 0.01)
    return m


@model("shop")
def layer_meat():
    m = Model("layer_meat")
    for i in range(6):
        m.box("meat_cut" if i % 2 else "meat_crust", (-0.12 + i * 0.05, -0.005 + (i % 2) * 0.006, (i % 3 - 1) * 0.015),
              (0.07, 0.01, 0.03), rot=(0, 20 * (i % 3 - 1), 0))
    return m


@model("shop")
def rolled_shawarma():
    """A rolled shawarma lying along x, half in its paper, the filling showing at the open end."""
    m = Model("rolled_shawarma")
    m.cyl("lavash", (0.02, 0, 0), 0.045, 0.28, seg=10, rot=(0, 0, 90))
    m.cyl("paper", (-0.06, 0, 0), 0.048, 0.2, seg=10, rot=(0, 0, 90))
    m.cyl("paper_print", (-0.06, 0, 0), 0.0485, 0.03, seg=10, rot=(0, 0, 90))
    m.cyl("meat_cut", (0.162, 0.005, 0), 0.03, 0.006, seg=8, rot=(0, 0, 90))
    m.cyl("lettuce", (0.162, -0.015, 0.012), 0.014, 0.008, seg=6, rot=(0, 0, 90))
    m.cyl("sauce_white", (0.162, 0.018, -0.01), 0.012, 0.008, seg=6, rot=(0, 0, 90))
    return m


@model("shop")
def gun():
    """A pistol, its barrel along +z, in the gun's own space."""
    m = Model("gun")
    m.box("gun", (0, 0.028, 0.05), (0.034, 0.036, 0.24))  # the slide
    m.box("steel_dark", (0, 0.0, 0.04), (0.03, 0.022, 0.2))  # the frame
    m.cyl("black", (0, 0.028, 0.172), 0.009, 0.01, seg=8, rot=(90, 0, 0))  # the muzzle
    m.box("black", (0, 0.05, 0.16), (0.006, 0.01, 0.01))
    m.box("black", (0, 0.05, -0.06), (0.02, 0.01, 0.01))
    m.box("gun_grip", (0, -0.045, -0.05), (0.03, 0.1, 0.045), rot=(15, 0, 0))
    m.box("gun", (0, -0.02, 0.0), (0.008, 0.035, 0.05))  # the trigger guard
    m.box("black", (0, -0.01, 0.01), (0.006, 0.02, 0.006))
    return m


@model("shop")
def cctv_monitor():
    """The security computer's monitor on its stand with a keyboard before it; its screen (drawn
    unlit) sits in front of the bezel at z 0.045; the desk top is 0.25 below its origin."""
    m = Model("cctv_monitor")
    m.box("plastic", (0, 0.1, 0), (0.55, 0.4, 0.08))
    m.box("plastic", (0, 0.1, -0.07), (0.35, 0.25, 0.08))
    m.box("plastic", (0, -0.17, -0.04), (0.06, 0.16, 0.04))
    m.box("plastic", (0, -0.245, -0.02), (0.24, 0.01, 0.18))
    m.box("black", (0, -0.24, 0.18), (0.42, 0.02, 0.14))
    for r in range(3):
        for c in range(10):
            m.box("steel_edge", (-0.18 + c * 0.04, -0.228, 0.13 + r * 0.035), (0.03, 0.008, 0.025))
    m.box("glow_led", (0.24, -0.08, 0.042), (0.015, 0.015, 0.005))
    return m


@model("shop")
def desk():
    """The CCTV desk, origin on the floor under its middle."""
    m = Model("desk")
    m.box("wood", (0, 0.78, 0), (1.1, 0.04, 0.9))
    for x in (-0.5, 0.5):
        for z in (-0.4, 0.4):
            m.box("wood_dark", (x, 0.38, z), (0.05, 0.76, 0.05))
    m.box("wood_dark", (0.25, 0.66, 0), (0.5, 0.18, 0.84))
    m.box("steel", (0.25, 0.66, 0.43), (0.12, 0.02, 0.02))
    return m


# ---- the street ---------------------------------------------------------------------------------

HOUSE_WINDOWS = [(-2.2, 2.4), (2.2, 2.4), (-2.2, 5.4), (0, 5.4), (2.2, 5.4)]


def house(name, brick, lit):
    """A two-storey house front facing the shop (-z), origin on the ground under its middle; the wall
    is 7 wide, 8 high and 2 deep. Its lit panes are a model of their own (house_windows())."""
    m = Model(name)
    m.box(brick, (0, 4, 0), (7, 8, 2))
    m.box("stone", (0, 0.3, -0.02), (7.04, 0.6, 2.04))  # plinth
    m.box("stone", (0, 3.9, -1.05), (7.0, 0.15, 0.1))  # the band between the floors
    m.box("stone", (0, 7.8, -1.1), (7.2, 0.3, 0.2))  # cornice
    m.box("roof", (0, 8.15, 0), (7.0, 0.3, 1.9))
    # the door
    m.box("frame", (0, 1.2, -1.03), (1.3, 2.4, 0.06))
    m.box("door", (0, 1.15, -1.07), (1.05, 2.2, 0.04))
    m.box("steel", (0.35, 1.1, -1.1), (0.06, 0.06, 0.04))
    m.box("stone", (0, 0.08, -1.3), (1.6, 0.16, 0.5))
    for i, (x, y) in enumerate(HOUSE_WINDOWS):
        window_frame(m, x, y, lit=i in lit)
    return m


def window_frame(m, x, y, lit):
    w, h = 1.2, 1.4
    for dx in (-w / 2, w / 2):
        m.box("frame", (x + dx, y, -1.05), (0.1, h + 0.1, 0.1))
    for dy in (-h / 2, h / 2):
        m.box("frame", (x, y + dy, -1.05), (w + 0.1, 0.1, 0.1))
    m.box("stone", (x, y - h / 2 - 0.08, -1.12), (w + 0.3, 0.08, 0.24))  # sill
    m.box("frame", (x, y + 0.15, -1.06), (w, 0.06, 0.06))  # the transom and the mullion
    m.box("frame", (x, y - 0.27, -1.06), (0.06, h * 0.6, 0.06))
    if not lit:
        m.box("glass_dark", (x, y, -1.01), (w, h, 0.02))


def house_windows(name, lit, colours):
    m = Model(name)
    for k, i in enumerate(lit):
        x, y = HOUSE_WINDOWS[i]
        colour = colours[k % len(colours)]
        m.box(colour, (x, y, -1.01), (1.2, 1.4, 0.02))
        m.box("glow_curtain", (x - 0.42, y, -1.025), (0.3, 1.3, 0.01))  # a curtain drawn to one side
    return m


LIT_A, LIT_B = (0, 3, 4), (1, 2)


@model("street")
def house_a():
    return house("house_a", "brick_a", LIT_A)


@model("street")
def house_b():
    return house("house_b", "brick_b", LIT_B)


@model("street")
def house_a_windows():
    return house_windows("house_a_windows", LIT_A, ["glow_window", "glow_window_cool"])


@model("street")
def house_b_windows():
    return house_windows("house_b_windows", LIT_B, ["glow_window"])


@model("street")
def lamp_post():
    """A street lamp, origin on the ground at its post; its arm reaches out along -z."""
    m = Model("lamp_post")
    m.cyl("lamp_post", (0, 0.3, 0), 0.14, 0.6, seg=8)
    m.cyl("lamp_post", (0, 2.5, 0), 0.06, 3.8, seg=8, top=0.045)
    m.box("lamp_post", (0, 4.35, -0.45), (0.07, 0.07, 0.95))
    m.box("lamp_post", (0, 4.2, -0.12), (0.05, 0.35, 0.05), rot=(-35, 0, 0))
    m.cyl("lamp_post", (0, 4.32, -0.95), 0.26, 0.12, seg=10, top=0.12)
    return m


@model("street")
def lamp_bulb():
    """The lit glass under a lamp's head (drawn unlit)."""
    m = Model("lamp_bulb")
    m.cyl("glow_bulb", (0, 0, 0), 0.22, 0.05, seg=10)
    return m


@model("street")
def road_markings():
    """The dashed middle line, the edge lines and the kerbs of the road in front of the shop (world
    space: the road runs along x between z 6.8 and 13.8, its surface at y -0.02)."""
    m = Model("road_markings")
    for i in range(10):
        m.box("asphalt_line", (-18 + i * 4, -0.015, 10.3), (2.0, 0.01, 0.15))
    for z in (7.1, 13.5):
        m.box("asphalt_line", (0, -0.015, z), (40, 0.01, 0.12))
    for z in (6.8, 13.75):
        m.box("curb", (0, 0.03, z), (40, 0.12, 0.18))
    for i in range(6):  # a crossing before the shop
        m.box("asphalt_line", (0, -0.015, 7.6 + i * 1.0), (3.0, 0.01, 0.5))
    return m


def main():
    write_palette()
    only = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    for folder, make in MODELS:
        if not only or make.__name__ in only:
            make().export(folder)


main()
