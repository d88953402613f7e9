#!/usr/bin/env python3
"""Writes the seven customer templates of the shift and their materials.

Every customer is built from primitives on the rig that assets/anim/customer.json animates: the
object itself walks (navigation agent, capsule collider on the "Interactable" layer); its child Rig
carries the animator and the Body at the hips, with Head, ArmL, ArmR, LegL and LegR hanging from
their joints. The rig is lifted for customers with longer legs. The cash
sits in the right hand, so it rises with the arm when the customer holds it out.

Ordinary customers are passers-by in plain clothes. The others pass for passers-by at a glance,
but something about each of them is wrong on a second look.

Output (committed): assets/prefabs/customers/*.json and assets/materials/customers/*.json.
Run: python3 tools/scenes/make_customers.py
"""

import json
import struct
from pathlib import Path

from scene_blocks import comp, obj

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"

MATERIALS = {
    "skin_light": ("Standard", (0.93, 0.76, 0.62), 0.2),
    "skin_tan": ("Standard", (0.78, 0.57, 0.40), 0.2),
    "skin_dark": ("Standard", (0.45, 0.30, 0.20), 0.2),
    "skin_pale": ("Standard", (0.80, 0.80, 0.74), 0.35),
    "skin_grey": ("Standard", (0.62, 0.64, 0.60), 0.4),
    "hair_black": ("Standard", (0.06, 0.05, 0.05), 0.3),
    "hair_brown": ("Standard", (0.30, 0.18, 0.09), 0.3),
    "hair_grey": ("Standard", (0.62, 0.62, 0.60), 0.2),
    "shirt_blue": ("Standard", (0.20, 0.32, 0.60), 0.1),
    "shirt_red": ("Standard", (0.62, 0.16, 0.14), 0.1),
    "shirt_green": ("Standard", (0.22, 0.40, 0.25), 0.1),
    "shirt_white": ("Standard", (0.85, 0.85, 0.82), 0.1),
    "coat_brown": ("Standard", (0.36, 0.25, 0.16), 0.1),
    "coat_black": ("Standard", (0.08, 0.08, 0.09), 0.2),
    "hoodie_grey": ("Standard", (0.38, 0.38, 0.40), 0.05),
    "jeans": ("Standard", (0.16, 0.22, 0.38), 0.1),
    "trousers_dark": ("Standard", (0.14, 0.14, 0.15), 0.1),
    "trousers_khaki": ("Standard", (0.55, 0.48, 0.32), 0.1),
    "shoes": ("Standard", (0.07, 0.06, 0.06), 0.4),
    "eyes": ("Standard", (0.05, 0.05, 0.05), 0.8),
    "eyes_glow": ("Unlit", (1.0, 0.12, 0.05), 0.0),
    "eyes_white": ("Unlit", (0.92, 0.95, 0.85), 0.0),
    "mouth_dark": ("Unlit", (0.02, 0.0, 0.0), 0.0),
    "buttons": ("Standard", (0.55, 0.5, 0.35), 0.6),
    "cash": ("Standard", (0.35, 0.62, 0.35), 0.1),
}
# Materials that give off a little light of their own, so that the wrong ones read from the
# counter at night.
EMISSION = {
    "skin_pale": (0.16, 0.16, 0.15),
    "skin_grey": (0.08, 0.09, 0.08),
}


def mat(name):
    return f"materials/customers/{name}.json"


def write_materials():
    out = ASSETS / "materials" / "customers"
    out.mkdir(parents=True, exist_ok=True)
    for name, (shader, colour, gloss) in MATERIALS.items():
        m = {"shader": shader, "colors": {"_Color": list(colour)}}
        if shader == "Standard":
            m["floats"] = {"_Glossiness": gloss}
        if name in EMISSION:
            m["colors"]["_EmissionColor"] = list(EMISSION[name])
        (out / f"{name}.json").write_text(json.dumps(m) + "\n")




def model_meshes(name):
    """The mesh names of a customer's rigid cut (assets/models/customers/NAME_parts.glb), read from
    the file's JSON chunk."""
    data = (ASSETS / "models" / "customers" / f"{name}_parts.glb").read_bytes()
    length = struct.unpack_from("<I", data, 12)[0]
    return [m["name"] for m in json.loads(data[20:20 + length])["meshes"]]


def customer(name, p):
    """One customer template: the navigation agent and the game's components on the root, the
    animated rig below it with the model's parts hanging from the rig's joints (Body at the hips,
    Head, ArmL, ArmR, LegL, LegR). Longer legs lift the rig; the cash sits in the right hand."""
    key, height, neck = p["key"], p["height"], p["neck"]
    torso_h = 0.62 * height
    reach = 0.58 * p["arm_length"]
    model = f"models/customers/{name}_parts.glb"
    meshes = model_meshes(name)

    def pieces(part):
        return [obj(f"{key}{part}{m.split('-', 1)[1]}", m, components=[
            comp("MeshRenderer", mesh=f"{model}#{m}", material=mat(m.split("-", 1)[1]))])
            for m in meshes if m.split("-", 1)[0] == part]

    def joint(part, pos, extra=()):
        return obj(f"{key}{part}", part, pos, children=[*pieces(part), *extra])

    cash = obj(f"{key}Cash", "Cash", (0, -reach - 0.07, 0.07), active=False, children=[
        obj(f"{key}Notes", "Notes", scale=(0.16, 0.01, 0.08), components=[
            comp("MeshRenderer", mesh="builtin:box", material=mat("cash"))])])
    shoulder_y = 0.55 * height
    body = joint("Body", (0, 0.9, 0), [
        joint("Head", (0, torso_h + 0.05, 0)),
        joint("ArmL", (-0.28, shoulder_y, 0)), joint("ArmR", (0.28, shoulder_y, 0), [cash]),
        joint("LegL", (-0.1, 0, 0)), joint("LegR", (0.1, 0, 0))])

    # The hips sit where the rig puts them (0.9 up); longer legs lift the whole figure.
    hip_lift = 0.86 * (height - 1.0)
    total = 0.9 + hip_lift + torso_h + 0.35 + neck
    root = f"{key}Customer"
    return obj(root, f"Customer {p['ai_type']}", layer="Interactable", components=[
        comp("NavMeshAgent", speed=p["speed"], acceleration=6, angularSpeed=360, stoppingDistance=0, radius=0.35,
             height=round(total, 2)),
        comp("CapsuleCollider", enabled=False, radius=0.3, height=round(total, 2), center=[0, round(total / 2, 2), 0]),
        comp("Outline", enabled=False),
        comp("AiInteract", enabled=False, displayName="Customer", objectOutline=f"#{root}"),
        comp("ShopAI", aiType=p["ai_type"], agent=f"#{root}", animator=f"#{key}Rig", aiInteraction=f"#{root}",
             aiCollider=f"#{root}", cashObject=f"#{key}Cash", lookAt=f"#{key}LookAt", maxHealth=100,
             dialogue={"dialogueLines": [{"line": line} for line in p["lines"]]}),
    ], children=[
        obj(f"{key}Rig", "Rig", (0, hip_lift, 0), components=[
            comp("Animator", controller="anim/customer.json", applyRootMotion=False)], children=[body]),
        obj(f"{key}LookAt", "Look At", (0, round(0.9 + hip_lift + torso_h + 0.2 + neck, 2), 0)),
    ])


def person(key, ai_type, lines, skin, hair, top, legs, *, height=1.0, arm_length=1.0, neck=0.0, head_turn=0.0,
           eyes="eyes", hair_style="short", coat=False, hood=False, speed=1.9):
    """A customer's entry: height stretches the legs and the body, arm_length the arms, neck the
    neck; head_turn turns the head round on its neck. Ordinary customers are passers-by in
    plain clothes; the others pass for passers-by at a glance, but something about each of them
    is wrong on a second look."""
    return dict(key=key, ai_type=ai_type, lines=lines, skin=skin, hair=hair, top=top, legs=legs, height=height,
                arm_length=arm_length, neck=neck, head_turn=head_turn, eyes=eyes, hair_style=hair_style, coat=coat,
                hood=hood, speed=speed)


PEOPLE = {
    "normal": person(
        "n0", "Normal", ["Evening! One shawarma, please.", "Extra sauce if you can. Long day at work."],
        "skin_light", "hair_brown", "shirt_blue", "jeans"),
    "horror": person(
        "h0", "Horror", ["Good evening. I would like... one shawarma.",
                         "Don't mind me. I always look this way.", "Behind you? No. Look at me."],
        "skin_pale", "hair_brown", "coat_brown", "trousers_dark", head_turn=180, coat=True,
        hair_style="short", speed=1.6),
    "normal1": person(
        "n1", "Normal1", ["Hey, is it still open?", "Great, a shawarma then. I'm starving."],
        "skin_dark", "hair_black", "shirt_red", "trousers_khaki", hair_style="cap", speed=2.1),
    "horror1": person(
        "h1", "Horror1", ["Hungry. So hungry.", "The light in here hurts. Be quick.",
                          "I can reach it myself, you know."],
        "skin_grey", "hair_grey", "hoodie_grey", "jeans", arm_length=1.55, eyes="eyes_glow", hood=True,
        hair_style="none", speed=1.5),
    "normal2": person(
        "n2", "Normal2", ["Hi there. One shawarma, no onions.", "My bus is in ten minutes."],
        "skin_tan", "hair_brown", "shirt_green", "jeans", hair_style="long"),
    "horror2": person(
        "h2", "Horror2", ["Hello, neighbour. You look... delicious tonight.",
                          "I had to duck to get under the lamp posts.", "Just one. For now."],
        "skin_pale", "hair_black", "coat_black", "trousers_dark", height=1.2, neck=0.22, eyes="eyes_white",
        coat=True, speed=1.7),
    "normal3": person(
        "n3", "Normal3", ["Good evening, young man.", "A small one for me, my doctor would not approve."],
        "skin_light", "hair_grey", "shirt_white", "trousers_khaki", speed=1.4),
}


def main():
    write_materials()
    out = ASSETS / "prefabs" / "customers"
    out.mkdir(parents=True, exist_ok=True)
    for name, p in PEOPLE.items():
        (out / f"{name}.json").write_text(json.dumps(customer(name, p), indent=1) + "\n")
    print("wrote assets/prefabs/customers/*.json")


if __name__ == "__main__":
    main()
