"""Builds the shift's customers as low-poly people and exports them as glTF binaries.

Run headless: blender -b -P tools/models/make_people.py [-- NAME...]
(this writes the customer templates too: tools/scenes/make_customers.py reads the models).

Every customer shares one skeleton (hips, spine, chest, neck, head, shoulders, arms, forearms,
hands, legs, shins, feet, toes) and the same clips: Idle, Walk, Talk, GiveCash, ReturnCash, Refuse
and Death. The body is built from a few simple solids per bone, each skinned wholly to its bone, in
the colours of the customer's clothes, skin and hair.

Output (committed), per customer template NAME: assets/models/customers/NAME.glb, the person as
one skinned mesh per colour ("Person-skin_light", ...) on its skeleton, with the clips. Exporting
needs Debian's blender and python3-numpy; building and running the game needs neither.
Coordinates below are the game's: metres, y up, the customer facing +z, its left arm at -x.
"""

import math
import sys
from pathlib import Path

import bmesh
import bpy
from mathutils import Euler, Matrix, Vector

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "models" / "customers"
sys.path.insert(0, str(ROOT / "tools" / "scenes"))
import make_customers  # noqa: E402
from make_customers import EMISSION, MATERIALS, PEOPLE  # noqa: E402  (one table of customers and colours)


def bl(v):
    """Game coordinates (left-handed, y up, +z forward) to Blender's (right-handed, z up); the
    glTF export and the game's loader bring them back."""
    return Vector((v[0], v[2], v[1]))


# ---------------------------------------------------------------------------------------------
# The figure: joint positions and the solids hanging from them.

class Figure:
    def __init__(self, p):
        h, arm, neck = p["height"], p["arm_length"], p["neck"]
        self.p = p
        self.hip_y = 0.9 + 0.86 * (h - 1.0)
        self.torso_h = 0.62 * h
        self.shoulder_y = self.hip_y + 0.55 * h
        self.leg = 0.86 * h
        self.reach = 0.58 * arm
        self.neck = neck
        hy, sy = self.hip_y, self.shoulder_y
        top = hy + self.torso_h
        self.joints = {
            "Hips": ((0, hy, 0), None),
            "Spine": ((0, hy + 0.12, 0), "Hips"),
            "Chest": ((0, hy + 0.34 * h, 0), "Spine"),
            "Neck": ((0, top - 0.02, 0), "Chest"),
            "Head": ((0, top + 0.05 + neck, 0), "Neck"),
        }
        for side, x in (("L", -1), ("R", 1)):
            u = self.reach * 0.5
            self.joints.update({
                f"Shoulder{side}": ((x * 0.12, sy - 0.02, 0), "Chest"),
                f"UpperArm{side}": ((x * 0.26, sy, 0), f"Shoulder{side}"),
                f"ForeArm{side}": ((x * 0.26, sy - u, 0), f"UpperArm{side}"),
                f"Hand{side}": ((x * 0.26, sy - self.reach, 0), f"ForeArm{side}"),
                f"UpperLeg{side}": ((x * 0.1, hy - 0.04, 0), "Hips"),
                f"LowerLeg{side}": ((x * 0.1, hy - 0.04 - self.leg * 0.5, 0), f"UpperLeg{side}"),
                f"Foot{side}": ((x * 0.1, 0.08, 0), f"LowerLeg{side}"),
                f"Toes{side}": ((x * 0.1, 0.03, 0.12), f"Foot{side}"),
            })
        self.solids = []  # (bone, material, bmesh-builder)

    def add(self, bone, material, build):
        self.solids.append((bone, material, build))


def frustum(bm, centre, size_bottom, size_top, height, turn=0.0):
    """A box of height `height` standing on `centre`, its bottom and top faces of the given
    (x, z) sizes: torsos, coats and heads that narrow or widen."""
    cx, cy, cz = centre
    rot = Matrix.Rotation(math.radians(turn), 4, "Y")
    vs = []
    for y, (sx, sz) in ((0.0, size_bottom), (height, size_top)):
        for dx, dz in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            local = rot @ Vector((dx * sx / 2, y, dz * sz / 2))
            vs.append(bm.verts.new(bl((cx + local.x, cy + local.y, cz + local.z))))
    faces = [(0, 1, 2, 3), (7, 6, 5, 4), (0, 4, 5, 1), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 4, 0)]
    for f in faces:
        bm.faces.new([vs[i] for i in f])


def box(bm, centre, size, turn=0.0):
    cx, cy, cz = centre
    frustum(bm, (cx, cy - size[1] / 2, cz), (size[0], size[2]), (size[0], size[2]), size[1], turn)


def limb(bm, top, bottom, r_top, r_bottom, segments=12):
    """A tapered tube from one joint to the next, capped at both ends."""
    a, b = Vector(top), Vector(bottom)
    axis = (b - a).normalized()
    side = Vector((1, 0, 0)) if abs(axis.x) < 0.9 else Vector((0, 0, 1))
    u = axis.cross(side).normalized()
    v = axis.cross(u).normalized()
    rings = []
    for centre, r in ((a, r_top), (b, r_bottom)):
        ring = []
        for i in range(segments):
            t = 2 * math.pi * i / segments
            ring.append(bm.verts.new(bl(centre + (u * math.cos(t) + v * math.sin(t)) * r)))
        rings.append(ring)
    for i in range(segments):
        j = (i + 1) % segments
        bm.faces.new([rings[0][i], rings[0][j], rings[1][j], rings[1][i]]).smooth = True
    bm.faces.new(list(reversed(rings[0])))
    bm.faces.new(rings[1])


def ball(bm, centre, radii, segments=16, rings=10):
    """A low-poly ellipsoid."""
    cx, cy, cz = centre
    rx, ry, rz = radii
    verts = []
    for i in range(1, rings):
        phi = math.pi * i / rings
        row = []
        for j in range(segments):
            t = 2 * math.pi * j / segments
            row.append(bm.verts.new(bl((cx + rx * math.sin(phi) * math.cos(t), cy + ry * math.cos(phi),
                                        cz + rz * math.sin(phi) * math.sin(t)))))
        verts.append(row)
    top = bm.verts.new(bl((cx, cy + ry, cz)))
    bottom = bm.verts.new(bl((cx, cy - ry, cz)))
    for j in range(segments):
        k = (j + 1) % segments
        bm.faces.new([top, verts[0][k], verts[0][j]]).smooth = True
        bm.faces.new([bottom, verts[-1][j], verts[-1][k]]).smooth = True
        for i in range(rings - 2):
            bm.faces.new([verts[i][j], verts[i][k], verts[i + 1][k], verts[i + 1][j]]).smooth = True


def dress(fig):
    """The solids of one customer, from its entry in the table of people."""
    p = fig.p
    j = {k: v[0] for k, v in fig.joints.items()}
    skin, hair, top, legs = p["skin"], p["hair"], p["top"], p["legs"]
    hy, th = fig.hip_y, fig.torso_h

    fig.add("Hips", legs, lambda bm: frustum(bm, (0, hy - 0.1, 0), (0.34, 0.2), (0.37, 0.22), 0.16))
    fig.add("Spine", top, lambda bm: frustum(bm, (0, hy + 0.06, 0), (0.37, 0.22), (0.40, 0.23), 0.34 * p["height"] - 0.06))
    fig.add("Chest", top, lambda bm: frustum(bm, (0, j["Chest"][1], 0), (0.40, 0.23), (0.46, 0.24),
                                             hy + th - j["Chest"][1]))
    # A collar at the front tells the front of the body from its back.
    fig.add("Chest", "shirt_white" if top != "shirt_white" else "shirt_blue",
            lambda bm: box(bm, (0, hy + th - 0.05, 0.115), (0.14, 0.08, 0.03)))
    if p.get("coat"):
        fig.add("Spine", top, lambda bm: frustum(bm, (0, hy - 0.32, 0), (0.50, 0.30), (0.44, 0.27), 0.5))
        fig.add("Chest", "buttons", lambda bm: box(bm, (0, hy + 0.05, 0.14), (0.03, 0.35, 0.02)))
    fig.add("Neck", skin, lambda bm: limb(bm, (0, j["Neck"][1], 0), (0, j["Head"][1] + 0.05, 0), 0.055, 0.05, 6))

    hx, hyy = 0, j["Head"][1]
    skull_c = (0, hyy + 0.12, 0)
    fig.add("Head", skin, lambda bm: ball(bm, skull_c, (0.115, 0.135, 0.125)))
    face = hyy + 0.12
    fz = 0.118
    eyes = p["eyes"]
    for ex in (-0.045, 0.045):
        fig.add("Head", eyes, lambda bm, ex=ex: ball(bm, (ex, face + 0.025, fz - 0.01), (0.022, 0.018, 0.012), 6, 4))
        fig.add("Head", hair if p["hair_style"] != "none" else skin,
                lambda bm, ex=ex: box(bm, (ex, face + 0.06, fz - 0.01), (0.055, 0.012, 0.02)))
    fig.add("Head", skin, lambda bm: frustum(bm, (0, face - 0.04, fz), (0.04, 0.05), (0.02, 0.02), 0.06))
    fig.add("Head", "mouth_dark", lambda bm: box(bm, (0, face - 0.06, fz - 0.012), (0.06, 0.012, 0.02)))
    for ex in (-0.118, 0.118):
        fig.add("Head", skin, lambda bm, ex=ex: box(bm, (ex, face, 0), (0.03, 0.06, 0.04)))
    style = p["hair_style"]
    if style == "short":
        fig.add("Head", hair, lambda bm: frustum(bm, (0, face + 0.05, -0.015), (0.25, 0.25), (0.22, 0.2), 0.1))
    elif style == "long":
        fig.add("Head", hair, lambda bm: frustum(bm, (0, face + 0.06, -0.01), (0.25, 0.26), (0.2, 0.2), 0.09))
        fig.add("Head", hair, lambda bm: frustum(bm, (0, face - 0.2, -0.08), (0.26, 0.12), (0.25, 0.14), 0.27))
    elif style == "cap":
        fig.add("Head", top, lambda bm: frustum(bm, (0, face + 0.06, 0), (0.25, 0.26), (0.22, 0.22), 0.08))
        fig.add("Head", top, lambda bm: box(bm, (0, face + 0.065, 0.16), (0.2, 0.02, 0.12)))
    if p.get("hood"):
        fig.add("Head", top, lambda bm: frustum(bm, (0, face - 0.14, -0.05), (0.32, 0.24), (0.28, 0.22), 0.32))

    for s in ("L", "R"):
        fig.add(f"Shoulder{s}", top, lambda bm, s=s: ball(bm, j[f"UpperArm{s}"], (0.075, 0.07, 0.08), 10, 6))
        fig.add(f"UpperArm{s}", top, lambda bm, s=s: limb(bm, j[f"UpperArm{s}"], j[f"ForeArm{s}"], 0.065, 0.055))
        fig.add(f"ForeArm{s}", top, lambda bm, s=s: limb(bm, j[f"ForeArm{s}"], j[f"Hand{s}"], 0.055, 0.045))
        hand = j[f"Hand{s}"]
        fig.add(f"Hand{s}", skin, lambda bm, hand=hand: box(bm, (hand[0], hand[1] - 0.06, hand[2] + 0.01),
                                                           (0.05, 0.12, 0.09)))
        fig.add(f"Hand{s}", skin, lambda bm, hand=hand: box(bm, (hand[0] * 0.93, hand[1] - 0.04, hand[2] + 0.05),
                                                           (0.03, 0.07, 0.03)))
        fig.add(f"UpperLeg{s}", legs, lambda bm, s=s: limb(bm, j[f"UpperLeg{s}"], j[f"LowerLeg{s}"], 0.085, 0.07))
        fig.add(f"LowerLeg{s}", legs, lambda bm, s=s: limb(bm, j[f"LowerLeg{s}"], j[f"Foot{s}"], 0.068, 0.058))
        foot = j[f"Foot{s}"]
        fig.add(f"Foot{s}", "shoes", lambda bm, foot=foot: box(bm, (foot[0], 0.045, 0.02), (0.12, 0.09, 0.18)))
        fig.add(f"Toes{s}", "shoes", lambda bm, foot=foot: frustum(bm, (foot[0], 0.0, 0.14), (0.12, 0.08), (0.1, 0.05), 0.07))


# ---------------------------------------------------------------------------------------------
# Blender objects.

def clear_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def material(name):
    m = bpy.data.materials.get(name)
    if m:
        return m
    shader, colour, gloss = MATERIALS[name]
    emission = EMISSION.get(name)
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*colour, 1)
    bsdf.inputs["Roughness"].default_value = 1 - gloss
    if shader == "Unlit" or emission:
        glow = colour if shader == "Unlit" else emission
        bsdf.inputs["Emission"].default_value = (*glow, 1)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    return m


def mesh_object(fig, name, solids, origin):
    """One mesh of the given solids, `origin` (game coordinates) as its own zero; materials in
    the order first used. A customer with a head_turn has its head turned round on its neck."""
    bm = bmesh.new()
    mats, index, groups = [], [], []
    for bone, mat_name, build in solids:
        before = len(bm.faces)
        before_v = len(bm.verts)
        build(bm)
        bm.faces.ensure_lookup_table()
        bm.verts.ensure_lookup_table()
        if mat_name not in mats:
            mats.append(mat_name)
        for f in bm.faces[before:]:
            f.material_index = mats.index(mat_name)
        groups.append((bone, list(range(before_v, len(bm.verts)))))
    turn = fig.p["head_turn"]
    if turn:
        rot = Matrix.Rotation(math.radians(turn), 4, "Z")
        bm.verts.ensure_lookup_table()
        for bone, ids in groups:
            if bone != "Head":
                continue
            pivot = bl(fig.joints["Head"][0])
            for i in ids:
                v = bm.verts[i]
                v.co = pivot + rot @ (v.co - pivot)
    # Every solid is closed: its faces turned outwards, whichever way they were made.
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    shift = bl(origin)
    for v in bm.verts:
        v.co -= shift
    bm.normal_update()
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    for m in mats:
        me.materials.append(material(m))
    ob = bpy.data.objects.new(name, me)
    ob.location = shift
    bpy.context.scene.collection.objects.link(ob)
    return ob, groups


def build_armature(fig):
    arm = bpy.data.armatures.new("Skeleton")
    ob = bpy.data.objects.new("Skeleton", arm)
    bpy.context.scene.collection.objects.link(ob)
    bpy.context.view_layer.objects.active = ob
    bpy.ops.object.mode_set(mode="EDIT")
    children = {}
    for name, (_, parent) in fig.joints.items():
        children.setdefault(parent, []).append(name)
    for name, (pos, parent) in fig.joints.items():
        eb = arm.edit_bones.new(name)
        eb.head = bl(pos)
        kids = [c for c in children.get(name, []) if not c.startswith("Shoulder") and not c.startswith("UpperLeg")]
        if kids:
            eb.tail = bl(fig.joints[kids[0]][0])
        elif name == "Head":
            eb.tail = bl((0, pos[1] + 0.25, 0))
        elif name.startswith("Hand"):
            eb.tail = bl((pos[0], pos[1] - 0.12, pos[2]))
        else:
            eb.tail = bl((pos[0], pos[1], pos[2] + 0.08))
        if (eb.tail - eb.head).length < 0.02:
            eb.tail = eb.head + Vector((0, 0, 0.05))
        eb.roll = 0
    for name, (_, parent) in fig.joints.items():
        if parent:
            arm.edit_bones[name].parent = arm.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    return ob


# ---------------------------------------------------------------------------------------------
# Clips: rotations in degrees about each bone's own axes (x: forward swing for limbs hanging down
# and for the spine), hip heights and offsets in metres.

CLIPS = {
    "Idle": (2.0, True, {
        "Chest": [(0, (0, 0, 0)), (1, (2, 0, 0)), (2, (0, 0, 0))],
        "Head": [(0, (0, 0, 0)), (1, (3, 4, 0)), (2, (0, 0, 0))],
        "UpperArmL": [(0, (0, 0, -4)), (1, (2, 0, -6)), (2, (0, 0, -4))],
        "UpperArmR": [(0, (0, 0, 4)), (1, (2, 0, 6)), (2, (0, 0, 4))],
        "ForeArmL": [(0, (8, 0, 0))], "ForeArmR": [(0, (8, 0, 0))],
    }),
    "Walk": (0.8, True, {
        "Spine": [(0, (3, 0, 0))],
        "UpperLegL": [(0, (25, 0, 0)), (0.4, (-25, 0, 0)), (0.8, (25, 0, 0))],
        "UpperLegR": [(0, (-25, 0, 0)), (0.4, (25, 0, 0)), (0.8, (-25, 0, 0))],
        "LowerLegL": [(0, (-5, 0, 0)), (0.2, (-40, 0, 0)), (0.4, (-5, 0, 0)), (0.8, (-5, 0, 0))],
        "LowerLegR": [(0, (-5, 0, 0)), (0.4, (-5, 0, 0)), (0.6, (-40, 0, 0)), (0.8, (-5, 0, 0))],
        "UpperArmL": [(0, (-20, 0, -4)), (0.4, (20, 0, -4)), (0.8, (-20, 0, -4))],
        "UpperArmR": [(0, (20, 0, 4)), (0.4, (-20, 0, 4)), (0.8, (20, 0, 4))],
        "ForeArmL": [(0, (15, 0, 0))], "ForeArmR": [(0, (15, 0, 0))],
    }),
    "Talk": (1.6, True, {
        "Head": [(0, (0, 0, 0)), (0.4, (6, 0, 0)), (0.8, (0, 0, 3)), (1.2, (5, 0, 0)), (1.6, (0, 0, 0))],
        "UpperArmR": [(0, (10, 0, 6)), (0.8, (25, 0, 10)), (1.6, (10, 0, 6))],
        "ForeArmR": [(0, (40, 0, 0)), (0.4, (60, 0, 0)), (0.8, (40, 0, 0)), (1.2, (65, 0, 0)), (1.6, (40, 0, 0))],
        "UpperArmL": [(0, (0, 0, -4))],
    }),
    "GiveCash": (0.4, False, {
        "Spine": [(0, (0, 0, 0)), (0.4, (5, 0, 0))],
        "UpperArmR": [(0, (0, 0, 4)), (0.4, (70, 0, 0))],
        "ForeArmR": [(0, (8, 0, 0)), (0.4, (15, 0, 0))],
    }),
    "ReturnCash": (0.4, False, {
        "Spine": [(0, (5, 0, 0)), (0.4, (0, 0, 0))],
        "UpperArmR": [(0, (70, 0, 0)), (0.4, (0, 0, 4))],
        "ForeArmR": [(0, (15, 0, 0)), (0.4, (8, 0, 0))],
    }),
    "Refuse": (1.2, False, {
        "Spine": [(0, (0, 0, 0)), (0.3, (-6, 0, 0)), (1.2, (0, 0, 0))],
        "Head": [(0, (0, 0, 0)), (0.2, (0, -30, 0)), (0.4, (0, 30, 0)), (0.6, (0, -30, 0)), (0.8, (0, 30, 0)), (1.0, (0, 0, 0))],
        "UpperArmL": [(0, (0, 0, -4)), (0.3, (40, 0, -30)), (0.9, (40, 0, -30)), (1.2, (0, 0, -4))],
        "UpperArmR": [(0, (0, 0, 4)), (0.3, (40, 0, 30)), (0.9, (40, 0, 30)), (1.2, (0, 0, 4))],
        "ForeArmL": [(0, (0, 0, 0)), (0.3, (60, 0, 0)), (0.9, (60, 0, 0)), (1.2, (0, 0, 0))],
        "ForeArmR": [(0, (0, 0, 0)), (0.3, (60, 0, 0)), (0.9, (60, 0, 0)), (1.2, (0, 0, 0))],
    }),
    "Death": (0.8, False, {
        "Hips": [(0, (0, 0, 0)), (0.15, (-8, 0, 0)), (0.8, (90, 0, 0))],
        "Head": [(0, (0, 0, 0)), (0.8, (-20, 15, 0))],
        "UpperArmL": [(0, (0, 0, -4)), (0.8, (150, 0, -40))],
        "UpperArmR": [(0, (0, 0, 4)), (0.8, (150, 0, 40))],
        "UpperLegL": [(0, (0, 0, 0)), (0.8, (15, 0, -8))],
        "UpperLegR": [(0, (0, 0, 0)), (0.8, (-10, 0, 8))],
    }),
}
# Arms long enough to hang below the counter rest on it instead, forearms laid forward over the
# counter top, in the clips the customer plays while it waits there and talks: what is wrong with
# such a customer has to be seen through the window.
LONG_ARMS = 1.3
RESTING_ARMS = {
    "Idle": {
        "UpperArmL": [(0, (55, 0, -6)), (1, (57, 0, -8)), (2, (55, 0, -6))],
        "UpperArmR": [(0, (55, 0, 6)), (1, (57, 0, 8)), (2, (55, 0, 6))],
        "ForeArmL": [(0, (35, 0, 0)), (1, (38, 0, 0)), (2, (35, 0, 0))],
        "ForeArmR": [(0, (35, 0, 0)), (1, (38, 0, 0)), (2, (35, 0, 0))],
    },
    "Talk": {
        "UpperArmL": [(0, (55, 0, -6))], "ForeArmL": [(0, (35, 0, 0))],
        "UpperArmR": [(0, (55, 0, 6)), (0.8, (62, 0, 10)), (1.6, (55, 0, 6))],
        "ForeArmR": [(0, (35, 0, 0)), (0.4, (50, 0, 0)), (0.8, (35, 0, 0)), (1.2, (55, 0, 0)), (1.6, (35, 0, 0))],
    },
}


def clips_for(p):
    """The clips of one customer: everyone's, with the resting arms of the long-armed."""
    if p["arm_length"] < LONG_ARMS:
        return CLIPS
    clips = dict(CLIPS)
    for clip, arms in RESTING_ARMS.items():
        length, loop, bones = clips[clip]
        clips[clip] = (length, loop, {**bones, **arms})
    return clips


# The hips' fall and bounce, in game coordinates relative to the rest pose.
HIP_MOVES = {
    "Walk": [(0, (0, 0, 0)), (0.2, (0, 0.04, 0)), (0.4, (0, 0, 0)), (0.6, (0, 0.04, 0)), (0.8, (0, 0, 0))],
    "Idle": [(0, (0, 0, 0)), (1, (0, 0.015, 0)), (2, (0, 0, 0))],
    "Death": [(0, (0, 0, 0)), (0.3, (0, -0.15, -0.1)), (0.8, (0, -0.75, -0.5))],
}
FPS = 30


def add_clips(skeleton, clips):
    bpy.context.scene.render.fps = FPS
    skeleton.animation_data_create()
    for clip, (length, _loop, bones) in clips.items():
        action = bpy.data.actions.new(clip)
        action.use_fake_user = True
        skeleton.animation_data.action = action
        for pb in skeleton.pose.bones:
            pb.rotation_mode = "XYZ"
            pb.rotation_euler = (0, 0, 0)
            pb.location = (0, 0, 0)
        for bone, keys in bones.items():
            pb = skeleton.pose.bones[bone]
            for t, (rx, ry, rz) in keys:
                # A bone's own y runs along it; the swing forward is about its x, the twist about y.
                pb.rotation_euler = Euler((math.radians(rx), math.radians(ry), math.radians(rz)), "XYZ")
                pb.keyframe_insert("rotation_euler", frame=1 + round(t * FPS))
        hips = skeleton.pose.bones["Hips"]
        rest = skeleton.data.bones["Hips"].matrix_local.to_3x3().inverted()
        for t, d in HIP_MOVES.get(clip, [(0, (0, 0, 0)), (length, (0, 0, 0))]):
            hips.location = rest @ bl(d)
            hips.keyframe_insert("location", frame=1 + round(t * FPS))
        # Every clip keys every bone at its start and end, so one clip never inherits another's pose.
        for pb in skeleton.pose.bones:
            if pb.name not in bones:
                pb.rotation_euler = (0, 0, 0)
                pb.keyframe_insert("rotation_euler", frame=1)
                pb.keyframe_insert("rotation_euler", frame=1 + round(length * FPS))
        track = skeleton.animation_data.nla_tracks.new()
        track.name = clip
        track.strips.new(clip, 1, action)
        skeleton.animation_data.action = None


def export(path, objects, animations):
    bpy.ops.object.select_all(action="DESELECT")
    for ob in objects:
        ob.select_set(True)
    bpy.ops.export_scene.gltf(filepath=str(path), export_format="GLB", use_selection=True,
                              export_animations=animations, export_nla_strips=animations,
                              export_skins=animations, export_apply=False, export_yup=True,
                              export_texcoords=False, export_colors=False, export_extras=False,
                              export_cameras=False, export_lights=False)


def build_customer(name, p):
    clear_scene()
    fig = Figure(p)
    dress(fig)

    # One skinned mesh per colour (the game draws a mesh in one material), all on one skeleton.
    skeleton = build_armature(fig)
    objects = [skeleton]
    tris = 0
    for mat_name in dict.fromkeys(s[1] for s in fig.solids):
        body, groups = mesh_object(fig, f"Person-{mat_name}", [s for s in fig.solids if s[1] == mat_name], (0, 0, 0))
        for bone, ids in groups:
            vg = body.vertex_groups.get(bone) or body.vertex_groups.new(name=bone)
            vg.add(ids, 1.0, "REPLACE")
        mod = body.modifiers.new("Skeleton", "ARMATURE")
        mod.object = skeleton
        body.parent = skeleton
        objects.append(body)
        tris += sum(len(poly.vertices) - 2 for poly in body.data.polygons)
    add_clips(skeleton, clips_for(p))
    export(OUT / f"{name}.glb", objects, True)
    print(f"{name}: {tris} triangles, {len(skeleton.data.bones)} joints")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    only = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    for name, p in PEOPLE.items():
        if not only or name in only:
            build_customer(name, p)
    # The templates and controllers follow the models they are read from.
    make_customers.main()


main()
