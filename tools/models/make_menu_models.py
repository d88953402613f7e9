"""Builds the main menu's shop models in Blender and exports them as binary glTF.

Five characters (stylised people in different outfits) and seven kitchen tools, low-poly and flat
shaded. The engine draws one material per mesh, so every model is written as one .glb per colour
("cook_white.glb", "cook_skin_light.glb", ...), and models.json lists each model's parts with their
colours; tools/scenes/make_main_menu.py reads it to build the shop stage. The files are written by
a small writer here rather than by Blender's glTF exporter, which needs numpy.

Characters stand on the origin, 1.75 units tall, facing the viewer. Tools are scaled to fit a unit
cube, centred on the origin, standing upright with their broad side to the viewer.

Output (committed): assets/models/menu/*.glb and assets/models/menu/models.json.
Run: blender -b -P tools/models/make_menu_models.py
"""

import json
import math
import struct
from pathlib import Path

import bpy
from mathutils import Vector

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "models" / "menu"

COLOURS = {
    "skin_light": (0.93, 0.76, 0.62), "skin_tan": (0.78, 0.56, 0.40), "skin_dark": (0.45, 0.30, 0.20),
    "white": (0.92, 0.92, 0.90), "black": (0.08, 0.08, 0.09), "dark_grey": (0.22, 0.22, 0.25),
    "red": (0.78, 0.14, 0.12), "jeans": (0.20, 0.30, 0.55), "navy": (0.10, 0.14, 0.32),
    "gold": (0.95, 0.75, 0.20), "green": (0.12, 0.55, 0.28), "brown_hair": (0.35, 0.20, 0.10),
    "yellow": (0.98, 0.80, 0.10), "orange": (0.95, 0.45, 0.08), "khaki": (0.55, 0.50, 0.35),
    "eyes": (0.05, 0.05, 0.06), "steel": (0.75, 0.77, 0.80), "dark_steel": (0.45, 0.47, 0.50),
    "wood": (0.62, 0.42, 0.22), "dark_wood": (0.40, 0.25, 0.12), "grip_red": (0.75, 0.12, 0.10),
    "grip_black": (0.10, 0.10, 0.11),
}


class Model:
    """Primitives gathered by colour; each colour becomes one exported mesh."""

    def __init__(self, name, title):
        self.name, self.title = name, title
        self.parts = {}

    def add(self, colour, obj):
        assert colour in COLOURS, colour
        self.parts.setdefault(colour, []).append(obj)
        return obj

    def box(self, colour, centre, size, rot=(0, 0, 0)):
        bpy.ops.mesh.primitive_cube_add(size=1, location=centre, rotation=[math.radians(a) for a in rot])
        o = bpy.context.active_object
        o.scale = size
        return self.add(colour, o)

    def cylinder(self, colour, centre, radius, depth, rot=(0, 0, 0), vertices=10, radius2=None):
        bpy.ops.mesh.primitive_cone_add(vertices=vertices, radius1=radius,
                                        radius2=radius if radius2 is None else radius2, depth=depth,
                                        location=centre, rotation=[math.radians(a) for a in rot])
        return self.add(colour, bpy.context.active_object)

    def sphere(self, colour, centre, radius, scale=(1, 1, 1), segments=10, rings=7):
        bpy.ops.mesh.primitive_uv_sphere_add(segments=segments, ring_count=rings, radius=radius, location=centre)
        o = bpy.context.active_object
        o.scale = scale
        return self.add(colour, o)

    def fit_unit_cube(self):
        """Scales and moves every part so that the whole fits a unit cube centred on the origin."""
        objs = [o for group in self.parts.values() for o in group]
        bpy.context.view_layer.update()
        corners = [o.matrix_world @ Vector(c) for o in objs for c in o.bound_box]
        lo = Vector([min(c[i] for c in corners) for i in range(3)])
        hi = Vector([max(c[i] for c in corners) for i in range(3)])
        k = 1.0 / max(hi - lo)
        centre = (lo + hi) / 2
        for o in objs:
            o.location = (o.location - centre) * k
            o.scale = o.scale * k

    def export(self):
        parts = []
        for colour, objs in self.parts.items():
            bpy.ops.object.select_all(action="DESELECT")
            for o in objs:
                o.select_set(True)
            bpy.context.view_layer.objects.active = objs[0]
            bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
            file = f"{self.name}_{colour}.glb"
            write_glb(OUT / file, objs)
            parts.append({"mesh": f"models/menu/{file}", "material": colour})
        bpy.ops.object.select_all(action="SELECT")
        bpy.ops.object.delete()
        return {"name": self.name, "title": self.title, "parts": parts}


def write_glb(path, objs):
    """One flat-shaded triangle mesh in a binary glTF file, from objects whose transforms are
    applied. Blender's Z-up axes become glTF's Y-up ones: (x, y, z) -> (x, z, -y)."""
    triangles = []
    for o in objs:
        mesh = o.data
        mesh.calc_loop_triangles()
        for tri in mesh.loop_triangles:
            n = tri.normal
            corners = [mesh.vertices[i].co for i in tri.vertices]
            triangles.append(tuple(round(c, 5) for v in corners for c in (v.x, v.z, -v.y)) +
                             tuple(round(c, 5) for c in (n.x, n.z, -n.y)))
    # In a fixed order, so that running the script again writes the same files.
    triangles.sort()
    positions = [t[i:i + 3] for t in triangles for i in (0, 3, 6)]
    normals = [t[9:12] for t in triangles for _ in range(3)]
    count = len(positions)
    pos_bytes = b"".join(struct.pack("<3f", *p) for p in positions)
    nrm_bytes = b"".join(struct.pack("<3f", *n) for n in normals)
    binary = pos_bytes + nrm_bytes
    lo = [min(p[i] for p in positions) for i in range(3)]
    hi = [max(p[i] for p in positions) for i in range(3)]
    doc = {
        "asset": {"version": "2.0", "generator": "tools/models/make_menu_models.py"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": path.stem}],
        "meshes": [{"name": path.stem, "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}}]}],
        "buffers": [{"byteLength": len(binary)}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": len(pos_bytes)},
                        {"buffer": 0, "byteOffset": len(pos_bytes), "byteLength": len(nrm_bytes)}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3", "min": lo, "max": hi},
                      {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC3"}],
    }
    text = json.dumps(doc, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    binary += b"\0" * (-len(binary) % 4)
    body = struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(binary), 0x004E4942) + binary
    path.write_bytes(struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body)


# ---- people -------------------------------------------------------------------------------------

def person(m, skin, top, legs, shoes, sleeves=None):
    """The body every character shares; Blender's -Y is the front."""
    for x in (-0.095, 0.095):
        m.box(legs, (x, 0, 0.47), (0.14, 0.16, 0.78))
        m.box(shoes, (x, -0.03, 0.045), (0.15, 0.26, 0.09))
    m.box(top, (0, 0, 1.13), (0.44, 0.25, 0.56))
    for side in (-1, 1):
        m.box(sleeves or top, (side * 0.285, 0, 1.12), (0.11, 0.13, 0.52), rot=(0, side * 6, 0))
        m.sphere(skin, (side * 0.31, 0, 0.82), 0.06)
    m.cylinder(skin, (0, 0, 1.45), 0.055, 0.1)
    m.sphere(skin, (0, 0, 1.58), 0.135, scale=(1, 0.95, 1.1))
    for x in (-0.045, 0.045):
        m.box("eyes", (x, -0.125, 1.6), (0.025, 0.01, 0.03))


def cook():
    m = Model("cook", "The Cook")
    person(m, "skin_light", "white", "dark_grey", "black")
    m.box("white", (0, -0.14, 0.8), (0.4, 0.03, 0.55))             # apron
    m.box("red", (0, -0.1, 1.39), (0.24, 0.06, 0.07))              # neckerchief
    m.cylinder("white", (0, 0, 1.76), 0.13, 0.16)                  # chef's hat
    m.sphere("white", (0, 0, 1.88), 0.17, scale=(1, 1, 0.6))
    return m


def street_kid():
    m = Model("hoodie", "The Night Owl")
    person(m, "skin_tan", "red", "jeans", "white")
    m.sphere("red", (0, 0.07, 1.6), 0.16, scale=(1, 1, 1.05))     # hood up behind the head
    m.box("white", (0, -0.13, 1.05), (0.2, 0.01, 0.1))             # pocket print
    m.sphere("black", (0, 0, 1.68), 0.14, scale=(1, 1, 0.55))      # cap
    m.box("black", (0, -0.16, 1.67), (0.2, 0.14, 0.02))            # visor
    return m


def guard():
    m = Model("guard", "The Night Guard")
    person(m, "skin_dark", "navy", "navy", "black")
    m.box("gold", (0.12, -0.13, 1.27), (0.06, 0.01, 0.07))         # badge
    m.box("black", (0, 0, 0.86), (0.45, 0.26, 0.05))               # belt
    m.cylinder("navy", (0, 0, 1.73), 0.15, 0.08, radius2=0.17)     # peaked cap
    m.cylinder("gold", (0, 0, 1.69), 0.143, 0.03)
    m.box("black", (0, -0.15, 1.69), (0.22, 0.12, 0.02), rot=(-10, 0, 0))
    return m


def tracksuit():
    m = Model("tracksuit", "The Regular")
    person(m, "skin_light", "green", "green", "white")
    for x in (-0.16, 0.16):
        m.box("white", (x * 1.1, -0.01, 0.47), (0.02, 0.17, 0.78))   # stripes down the legs
    for side in (-1, 1):
        m.box("white", (side * 0.34, 0, 1.12), (0.012, 0.135, 0.5), rot=(0, side * 6, 0))
    m.sphere("brown_hair", (0, 0.03, 1.64), 0.145, scale=(1.02, 1, 0.75))  # hair
    m.box("brown_hair", (0, 0.06, 1.52), (0.26, 0.1, 0.16))
    return m


def courier():
    m = Model("courier", "The Courier")
    person(m, "skin_tan", "yellow", "khaki", "black", sleeves="yellow")
    m.box("orange", (0, 0.26, 1.12), (0.42, 0.3, 0.44))            # delivery box on the back
    m.box("white", (0, 0.415, 1.14), (0.2, 0.01, 0.12))
    m.box("black", (0.13, -0.05, 1.16), (0.05, 0.3, 0.5))          # straps
    m.box("black", (-0.13, -0.05, 1.16), (0.05, 0.3, 0.5))
    m.sphere("orange", (0, 0.01, 1.64), 0.16, scale=(1, 1.05, 0.85))  # helmet
    return m


# ---- tools --------------------------------------------------------------------------------------

def shovel():
    m = Model("shovel", "Shovel")
    m.cylinder("wood", (0, 0, 0.55), 0.022, 0.85)
    m.box("grip_black", (0, 0, 1.02), (0.16, 0.04, 0.04))
    for x in (-0.07, 0.07):
        m.box("grip_black", (x, 0, 0.97), (0.025, 0.035, 0.12))
    m.cylinder("dark_steel", (0, 0, 0.12), 0.03, 0.06)
    m.box("steel", (0, 0, -0.06), (0.3, 0.02, 0.3))
    m.box("steel", (0, 0, -0.21), (0.212, 0.02, 0.212), rot=(0, 45, 0))   # the pointed end
    m.fit_unit_cube()
    return m


def knife():
    m = Model("knife", "Kebab Knife")
    m.box("steel", (0, 0, 0.3), (0.07, 0.006, 0.42))
    m.cylinder("steel", (0.0, 0, 0.56), 0.05, 0.12, vertices=3, rot=(90, 0, 0))
    m.parts["steel"][-1].scale = (0.7, 1, 0.06)
    m.box("dark_steel", (0, 0, 0.07), (0.1, 0.03, 0.02))
    m.box("grip_black", (0, 0, -0.05), (0.045, 0.03, 0.22))
    for z in (-0.1, 0.0):
        m.cylinder("steel", (0, -0.016, z), 0.008, 0.004, rot=(90, 0, 0), vertices=6)
    m.fit_unit_cube()
    return m


def cleaver():
    m = Model("cleaver", "Cleaver")
    m.box("steel", (0.03, 0, 0.2), (0.2, 0.01, 0.26))
    m.box("dark_steel", (0.03, 0, 0.335), (0.2, 0.014, 0.02))
    m.cylinder("grip_black", (0.09, -0.006, 0.28), 0.018, 0.004, rot=(90, 0, 0), vertices=8)
    m.box("wood", (-0.03, 0, -0.04), (0.04, 0.035, 0.22))
    m.fit_unit_cube()
    return m


def rolling_pin():
    m = Model("rolling_pin", "Rolling Pin")
    m.cylinder("wood", (0, 0, 0), 0.05, 0.34, vertices=12)
    for z in (-0.22, 0.22):
        m.cylinder("dark_wood", (0, 0, z), 0.018, 0.1, vertices=8)
        m.sphere("dark_wood", (0, 0, z * 1.3), 0.024)
    m.fit_unit_cube()
    return m


def ladle():
    m = Model("ladle", "Sauce Ladle")
    m.cylinder("steel", (0, 0, 0.17), 0.01, 0.36)
    m.sphere("steel", (0, 0, -0.03), 0.08, scale=(1, 1, 0.6), segments=12, rings=8)
    m.cylinder("grip_red", (0, 0, 0.33), 0.016, 0.1)
    m.cylinder("dark_steel", (0, 0, 0.4), 0.018, 0.012, rot=(90, 0, 0), vertices=10)
    m.fit_unit_cube()
    return m


def tongs():
    m = Model("tongs", "Grill Tongs")
    for side in (-1, 1):
        m.box("steel", (side * 0.035, 0, 0.0), (0.018, 0.01, 0.5), rot=(0, -side * 5, 0))
        m.box("steel", (side * 0.058, 0, -0.26), (0.035, 0.012, 0.05), rot=(0, -side * 5, 0))
        m.box("grip_red", (side * 0.02, 0, 0.17), (0.024, 0.02, 0.16), rot=(0, -side * 5, 0))
    m.cylinder("dark_steel", (0, 0, 0.27), 0.03, 0.014, rot=(90, 0, 0), vertices=10)
    m.fit_unit_cube()
    return m


def spatula():
    m = Model("spatula", "Spatula")
    m.box("steel", (0, 0, -0.1), (0.12, 0.006, 0.14))
    for x in (-0.03, 0, 0.03):
        m.box("dark_steel", (x, -0.004, -0.1), (0.01, 0.004, 0.09))   # the slots
    m.box("steel", (0, 0, 0.05), (0.02, 0.006, 0.18))
    m.box("grip_black", (0, 0, 0.22), (0.035, 0.025, 0.16))
    m.fit_unit_cube()
    return m


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for old in OUT.glob("*.glb"):
        old.unlink()
    bpy.ops.object.select_all(action="SELECT")
    bpy.ops.object.delete()
    manifest = {
        "colours": COLOURS,
        "characters": [build().export() for build in (cook, street_kid, guard, tracksuit, courier)],
        "tools": [build().export() for build in (shovel, knife, cleaver, rolling_pin, ladle, tongs, spatula)],
    }
    (OUT / "models.json").write_text(json.dumps(manifest, indent=1) + "\n")
    print(f"wrote {len(list(OUT.glob('*.glb')))} models to assets/models/menu")


main()
