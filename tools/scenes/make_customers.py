#!/usr/bin/env python3
"""Writes the seven customer templates of the shift, their animator controllers and materials.

Every customer is a skinned person made by tools/models/make_people.py (which reads the table of
people below): the object itself walks (navigation agent, capsule collider on the "Interactable"
layer); its child Model draws the person (a skinned mesh per colour), carries the animator that
plays the model's clips, and holds the cash in the right hand's joint, so that the notes come
forward with the hand when the customer holds out its money.

Ordinary customers are passers-by in plain clothes. The others pass for passers-by at a glance,
but something about each of them is wrong on a second look.

Output (committed): assets/prefabs/customers/*.json, assets/anim/customers/*.json and
assets/materials/customers/*.json.
Run (after the models): python3 tools/scenes/make_customers.py
"""

import json
import math
import struct

from scene_blocks import ASSETS, OUT, comp, obj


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
    "coat_black": ("Standard", (0.08, 0.08, 0.09), 0.2),
    "coat_beige": ("Standard", (0.62, 0.55, 0.40), 0.15),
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
    out = OUT / "materials" / "customers"
    out.mkdir(parents=True, exist_ok=True)
    for name, (shader, colour, gloss) in MATERIALS.items():
        m = {"shader": shader, "colors": {"_Color": list(colour)}}
        if shader == "Standard":
            m["floats"] = {"_Glossiness": gloss}
        if name in EMISSION:
            m["colors"]["_EmissionColor"] = list(EMISSION[name])
        (out / f"{name}.json").write_text(json.dumps(m) + "\n")




def model_json(name):
    """The JSON chunk of a customer's model, assets/models/customers/NAME.glb."""
    data = (ASSETS / "models" / "customers" / f"{name}.glb").read_bytes()
    length = struct.unpack_from("<I", data, 12)[0]
    return json.loads(data[20:20 + length])


def euler_of(q):
    """A glTF rotation (x, y, z, w; right-handed) as the game's Euler angles in degrees: the game's
    world mirrors z, and its angles turn about y, then x, then z."""
    x, y, z, w = -q[0], -q[1], q[2], q[3]
    r02 = 2 * (x * z + w * y)
    r22 = 1 - 2 * (x * x + y * y)
    r12 = 2 * (y * z - w * x)
    r10 = 2 * (x * y + w * z)
    r11 = 1 - 2 * (x * x + z * z)
    pitch = math.asin(max(-1.0, min(1.0, -r12)))
    return [round(math.degrees(v), 4) for v in (pitch, math.atan2(r02, r22), math.atan2(r10, r11))]


def joint_chain(model, last, make_child):
    """Objects for the joints from the model's root down to `last`, posed as in the file, so that
    something can hang from `last` before the skinned mesh makes the rest of its joints."""
    nodes = model["nodes"]
    parent = {c: i for i, n in enumerate(nodes) for c in n.get("children", [])}
    chain = [next(i for i, n in enumerate(nodes) if n["name"] == last)]
    while chain[-1] in parent:
        chain.append(parent[chain[-1]])
    child = make_child
    for i in chain:
        n = nodes[i]
        t = n.get("translation", [0, 0, 0])
        child = obj(f"{make_child['id']}{n['name']}", n["name"], (round(t[0], 5), round(t[1], 5), round(-t[2], 5)),
                    euler_of(n["rotation"]) if "rotation" in n else None, children=[child])
    return child


# What the game sets on a customer's animator (Speed, Talking, GiveCash, ReturnCash, Niglect, Death)
# and the states it moves through. Talking holds while its lines are shown at the counter; the cash
# it then holds out takes it straight from Talk to GiveCash.
CUSTOMER_STATES = {
    "parameters": [{"name": "Speed", "type": "float"}, {"name": "Talking", "type": "bool"}] + [
        {"name": n, "type": "trigger"} for n in ("GiveCash", "ReturnCash", "Niglect", "Death")],
    "defaultState": "Idle",
    "states": [{"name": n, "clip": c} for n, c in (("Idle", "idle"), ("Walk", "walk"), ("Talk", "talk"),
                                                    ("GiveCash", "giveCash"),
                                                    ("ReturnCash", "returnCash"), ("Refuse", "refuse"),
                                                    ("Death", "death"))],
    "transitions": [
        {"from": "any", "to": "Death", "conditions": [{"param": "Death"}]},
        {"from": "any", "to": "GiveCash", "conditions": [{"param": "GiveCash"}], "duration": 0.15},
        {"from": "any", "to": "Refuse", "conditions": [{"param": "Niglect"}], "duration": 0.1},
        {"from": "GiveCash", "to": "ReturnCash", "conditions": [{"param": "ReturnCash"}]},
        {"from": "Idle", "to": "Walk", "conditions": [{"param": "Speed", "op": "greater", "value": 0.1}],
         "duration": 0.15},
        {"from": "Walk", "to": "Idle", "conditions": [{"param": "Speed", "op": "less", "value": 0.1}],
         "duration": 0.15},
        {"from": "Idle", "to": "Talk", "conditions": [{"param": "Talking"}], "duration": 0.2},
        {"from": "Walk", "to": "Talk", "conditions": [{"param": "Talking"}], "duration": 0.2},
        {"from": "Talk", "to": "Idle", "conditions": [{"param": "Talking", "op": "false"}], "duration": 0.2},
        {"from": "ReturnCash", "to": "Walk", "exitTime": 1,
         "conditions": [{"param": "Speed", "op": "greater", "value": 0.1}], "duration": 0.1},
        {"from": "ReturnCash", "to": "Idle", "exitTime": 1, "duration": 0.1},
        {"from": "Refuse", "to": "Walk", "exitTime": 1,
         "conditions": [{"param": "Speed", "op": "greater", "value": 0.1}], "duration": 0.15},
        {"from": "Refuse", "to": "Idle", "exitTime": 1, "duration": 0.15},
    ],
}


def controller(name):
    """The customer's animator controller: today's states, parameters and transitions, playing the
    clips of its own model (each model's clips carry its own bone lengths)."""
    model = f"models/customers/{name}.glb"
    clips = {"idle": ("Idle", True), "walk": ("Walk", True), "talk": ("Talk", True), "giveCash": ("GiveCash", False),
             "returnCash": ("ReturnCash", False), "refuse": ("Refuse", False), "death": ("Death", False)}
    return {
        "about": f"Generated by tools/scenes/make_customers.py: the customer's states on the clips of {model}. "
                 "Speed is the walking speed, Talking holds while it talks; the triggers hand over cash, take it back, refuse and die.",
        **CUSTOMER_STATES,
        "clips": {key: {"source": f"{model}#{clip}", "loop": loop} for key, (clip, loop) in clips.items()},
    }


def customer(name, p):
    """One customer template: the navigation agent and the game's components on the root; below it
    the model, a skinned mesh per colour with its animator; the cash in its right hand."""
    key, height, neck = p["key"], p["height"], p["neck"]
    model_file = f"models/customers/{name}.glb"
    model = model_json(name)
    renderers = [comp("SkinnedMeshRenderer", mesh=f"{model_file}#{m['name']}", material=mat(m["name"].split("-", 1)[1]))
                 for m in model["meshes"]]
    cash = obj(f"{key}Cash", "Cash", (0, -0.1, 0.06), active=False, children=[
        obj(f"{key}Notes", "Notes", scale=(0.16, 0.01, 0.08), components=[
            comp("MeshRenderer", mesh="builtin:box", material=mat("cash"))])])
    rig = obj(f"{key}Rig", "Model", components=[
        *renderers, comp("Animator", controller=f"anim/customers/{name}.json", applyRootMotion=False)],
        children=[joint_chain(model, "HandR", cash)])

    torso_h = 0.62 * height
    hip_y = 0.9 + 0.86 * (height - 1.0)
    total = hip_y + torso_h + 0.35 + neck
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
        rig,
        obj(f"{key}LookAt", "Look At", (0, round(hip_y + torso_h + 0.2 + neck, 2), 0)),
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
        "skin_pale", "hair_brown", "coat_beige", "trousers_dark", head_turn=180, coat=True,
        hair_style="long", speed=1.6),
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
        "skin_pale", "hair_black", "coat_black", "trousers_dark", height=1.1, neck=0.2, eyes="eyes_white",
        coat=True, speed=1.7),
    "normal3": person(
        "n3", "Normal3", ["Good evening, young man.", "A small one for me, my doctor would not approve."],
        "skin_light", "hair_grey", "shirt_white", "trousers_khaki", speed=1.4),
}


def main():
    write_materials()
    out = OUT / "prefabs" / "customers"
    out.mkdir(parents=True, exist_ok=True)
    anim = OUT / "anim" / "customers"
    anim.mkdir(parents=True, exist_ok=True)
    for name, p in PEOPLE.items():
        (out / f"{name}.json").write_text(json.dumps(customer(name, p), indent=1) + "\n")
        (anim / f"{name}.json").write_text(json.dumps(controller(name), indent=1) + "\n")
    print("wrote assets/prefabs/customers/*.json")


if __name__ == "__main__":
    main()
