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
from pathlib import Path

from scene_blocks import comp, obj, write_materials as write_material_table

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
    "cash": ("Standard", (0.35, 0.62, 0.35), 0.1),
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
        (out / f"{name}.json").write_text(json.dumps(m) + "\n")




def part(oid, name, mesh, material, pos, size, rot=None):
    return obj(oid, name, pos, rot, size, [comp("MeshRenderer", mesh=f"builtin:{mesh}", material=mat(material))])


def customer(key, ai_type, lines, skin, hair, top, legs, *, height=1.0, arm_length=1.0, neck=0.0,
             head_turn=0.0, eyes="eyes", hair_style="short", coat=False, hood=False, speed=1.9):
    """One customer. height stretches the legs and the body's joints stay where the rig expects
    them, so a tall customer is tall from the hips up; arm_length, neck and head_turn bend the
    picture for the customers that are not what they seem."""
    shoulder_y = 0.55 * height
    torso_h = 0.62 * height
    face_z = 0.115
    head_children = [
        part(f"{key}Skull", "Skull", "sphere", skin, (0, 0.14 + neck, 0), (0.24, 0.27, 0.25)),
        part(f"{key}EyeL", "Eye L", "sphere", eyes, (-0.05, 0.17 + neck, face_z), (0.04, 0.035, 0.02)),
        part(f"{key}EyeR", "Eye R", "sphere", eyes, (0.05, 0.17 + neck, face_z), (0.04, 0.035, 0.02)),
        part(f"{key}Nose", "Nose", "box", skin, (0, 0.12 + neck, face_z + 0.01), (0.03, 0.05, 0.04)),
    ]
    if neck > 0:
        head_children.append(part(f"{key}NeckLong", "Neck", "cylinder", skin, (0, neck / 2, 0),
                                  (0.07, neck / 2 + 0.02, 0.07)))
    if hair_style == "short":
        head_children.append(part(f"{key}Hair", "Hair", "box", hair, (0, 0.26 + neck, -0.02), (0.25, 0.07, 0.25)))
    elif hair_style == "long":
        head_children.append(part(f"{key}Hair", "Hair", "box", hair, (0, 0.2 + neck, -0.05), (0.26, 0.2, 0.2)))
    elif hair_style == "cap":
        head_children.append(part(f"{key}Cap", "Cap", "box", top, (0, 0.27 + neck, 0), (0.26, 0.06, 0.26)))
        head_children.append(part(f"{key}Brim", "Brim", "box", top, (0, 0.25 + neck, 0.15), (0.22, 0.02, 0.1)))
    if hood:
        head_children.append(part(f"{key}Hood", "Hood", "box", top, (0, 0.16 + neck, -0.06), (0.3, 0.32, 0.22)))
    head = obj(f"{key}Head", "Head", (0, torso_h + 0.05, 0), children=[
        obj(f"{key}Face", "Face", rot=(0, head_turn, 0), children=head_children)])

    def arm(side, x):
        reach = 0.58 * arm_length
        return obj(f"{key}Arm{side}", f"Arm{side}", (x, shoulder_y, 0), children=[
            part(f"{key}Sleeve{side}", "Sleeve", "box", top, (0, -reach / 2, 0), (0.12, reach, 0.13)),
            part(f"{key}Hand{side}", "Hand", "sphere", skin, (0, -reach - 0.05, 0), (0.09, 0.11, 0.09)),
            *([obj(f"{key}Cash", "Cash", (0, -reach - 0.07, 0.07), active=False, children=[
                part(f"{key}Notes", "Notes", "box", "cash", (0, 0, 0), (0.16, 0.01, 0.08))])] if side == "R" else []),
        ])

    def leg(side, x):
        length = 0.86 * height
        return obj(f"{key}Leg{side}", f"Leg{side}", (x, 0, 0), children=[
            part(f"{key}Thigh{side}", "Trouser", "box", legs, (0, -length / 2, 0), (0.15, length, 0.16)),
            part(f"{key}Shoe{side}", "Shoe", "box", "shoes", (0, -length - 0.02, 0.04), (0.14, 0.07, 0.26)),
        ])

    body_parts = [
        part(f"{key}Torso", "Torso", "box", top, (0, torso_h / 2 + 0.03, 0), (0.44, torso_h, 0.25)),
        part(f"{key}Hips", "Hips", "box", legs, (0, 0.0, 0), (0.38, 0.14, 0.22)),
        head, arm("L", -0.28), arm("R", 0.28), leg("L", -0.1), leg("R", 0.1),
    ]
    if coat:
        body_parts.append(part(f"{key}Coat", "Coat", "box", top, (0, torso_h / 2 - 0.12, 0), (0.47, torso_h + 0.3, 0.28)))

    # The hips sit where the rig puts them (0.9 up); longer legs lift the whole figure.
    hip_lift = 0.86 * (height - 1.0)
    total = 0.9 + hip_lift + torso_h + 0.35 + neck
    root = f"{key}Customer"
    return obj(root, f"Customer {ai_type}", layer="Interactable", components=[
        comp("NavMeshAgent", speed=speed, acceleration=6, angularSpeed=360, stoppingDistance=0, radius=0.35,
             height=round(total, 2)),
        comp("CapsuleCollider", enabled=False, radius=0.3, height=round(total, 2), center=[0, round(total / 2, 2), 0]),
        comp("Outline", enabled=False),
        comp("AiInteract", enabled=False, displayName="Customer", objectOutline=f"#{root}"),
        comp("ShopAI", aiType=ai_type, agent=f"#{root}", animator=f"#{key}Rig", aiInteraction=f"#{root}",
             aiCollider=f"#{root}", cashObject=f"#{key}Cash", lookAt=f"#{key}LookAt", maxHealth=100,
             dialogue={"dialogueLines": [{"line": line} for line in lines]}),
    ], children=[
        obj(f"{key}Rig", "Rig", (0, hip_lift, 0), components=[
            comp("Animator", controller="anim/customer.json", applyRootMotion=False)], children=[
            obj(f"{key}Body", "Body", (0, 0.9, 0), children=body_parts)]),
        obj(f"{key}LookAt", "Look At", (0, round(0.9 + hip_lift + torso_h + 0.2 + neck, 2), 0)),
    ])


def customers():
    return {
        "normal": customer(
            "n0", "Normal", ["Evening! One shawarma, please.", "Extra sauce if you can. Long day at work."],
            "skin_light", "hair_brown", "shirt_blue", "jeans"),
        "horror": customer(
            "h0", "Horror", ["Good evening. I would like... one shawarma.",
                             "Don't mind me. I always look this way.", "Behind you? No. Look at me."],
            "skin_pale", "hair_black", "coat_black", "trousers_dark", head_turn=180, coat=True,
            hair_style="long", speed=1.6),
        "normal1": customer(
            "n1", "Normal1", ["Hey, is it still open?", "Great, a shawarma then. I'm starving."],
            "skin_dark", "hair_black", "shirt_red", "trousers_khaki", hair_style="cap", speed=2.1),
        "horror1": customer(
            "h1", "Horror1", ["Hungry. So hungry.", "The light in here hurts. Be quick.",
                              "I can reach it myself, you know."],
            "skin_grey", "hair_grey", "hoodie_grey", "jeans", arm_length=1.55, eyes="eyes_glow", hood=True,
            hair_style="none", speed=1.5),
        "normal2": customer(
            "n2", "Normal2", ["Hi there. One shawarma, no onions.", "My bus is in ten minutes."],
            "skin_tan", "hair_brown", "shirt_green", "jeans", hair_style="long"),
        "horror2": customer(
            "h2", "Horror2", ["Hello, neighbour. You look... delicious tonight.",
                              "I had to duck to get under the lamp posts.", "Just one. For now."],
            "skin_pale", "hair_black", "coat_brown", "trousers_dark", height=1.2, neck=0.12, eyes="eyes_white",
            coat=True, speed=1.7),
        "normal3": customer(
            "n3", "Normal3", ["Good evening, young man.", "A small one for me, my doctor would not approve."],
            "skin_light", "hair_grey", "shirt_white", "trousers_khaki", speed=1.4),
    }


def main():
    write_materials()
    out = ASSETS / "prefabs" / "customers"
    out.mkdir(parents=True, exist_ok=True)
    for name, template in customers().items():
        (out / f"{name}.json").write_text(json.dumps(template, indent=1) + "\n")
    print("wrote assets/prefabs/customers/*.json")


if __name__ == "__main__":
    main()
