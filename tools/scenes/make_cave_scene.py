#!/usr/bin/env python3
"""Writes the cave, "Plovimar Cave Environment": a small walkable cave for the second mode of the
menu, with the shift's player rig and a way back to the main menu.

The player starts just inside the cave's mouth looking in (+Z): a narrow passage lit by two
torches opens into a round chamber with a camp fire and glowing crystals. Behind the start the
mouth shows the night sky; walking out through it, or MAIN MENU on the pause screen, goes back to
the menu behind the same loading bar as the shift's. Nothing walks here, so there is no
navigation mesh.

Output (committed): assets/scenes/Plovimar Cave Environment.json, assets/materials/cave/*.json.
Run: python3 tools/scenes/make_cave_scene.py (after make_shop_scene.py, whose player template and
HUD screens it uses)
"""

from make_shop_scene import find_child, hud, loading_screen, pause_screen, use
from scene_blocks import OUT, comp, obj, write_scene, write_materials as write_material_table

SCENE = "Plovimar Cave Environment"

MATERIALS = {
    "rock": ("Standard", (0.30, 0.28, 0.27), 0.15, "rock", 0.6),
    "rock_dark": ("Standard", (0.17, 0.16, 0.16), 0.1, "rock", 0.9),
    "rock_wet": ("Standard", (0.22, 0.24, 0.27), 0.55, "rock", 0.7),
    "gravel": ("Standard", (0.33, 0.30, 0.26), 0.05, "asphalt", 1.2),
    "torch_wood": ("Standard", (0.30, 0.18, 0.09), 0.2, "wood", 3.0),
    "flame": ("Unlit", (1.0, 0.62, 0.18), 0.0),
    "embers": ("Unlit", (0.85, 0.25, 0.05), 0.0),
    "crystal_blue": ("Unlit", (0.35, 0.75, 1.0), 0.0),
    "crystal_violet": ("Unlit", (0.72, 0.42, 1.0), 0.0),
}


def mat(name):
    return f"materials/cave/{name}.json"


def shape(oid, name, mesh, material, pos, size, rot=None, solid=True):
    comps = [comp("MeshRenderer", mesh=f"builtin:{mesh}", material=mat(material))]
    if solid:
        comps.append(comp("BoxCollider"))
    return obj(oid, name, pos=pos, rot=rot, scale=size, components=comps)


def rock(oid, pos, size, rot=None, material="rock"):
    return shape(oid, "Rock", "box", material, pos, size, rot)


def point_light(oid, pos, colour, intensity, reach):
    return obj(oid, "Light", pos=pos, components=[
        comp("Light", type="Point", color=list(colour), intensity=intensity, range=reach)])


# ---- the cave ---------------------------------------------------------------------------------

# The passage: x -2.2..2.2, z -3..5, 3.2 high. The chamber: x -5.6..5.6, z 5..17, 4.6 high.
PASSAGE_X, PASSAGE_H = 2.2, 3.2
CHAMBER_X, CHAMBER_H = 5.6, 4.6
MOUTH_Z, CHAMBER_Z, BACK_Z = -3.0, 5.0, 17.0


def shell():
    mid_passage = (MOUTH_Z + CHAMBER_Z) / 2
    passage_len = CHAMBER_Z - MOUTH_Z
    mid_chamber = (CHAMBER_Z + BACK_Z) / 2
    chamber_len = BACK_Z - CHAMBER_Z
    side = CHAMBER_X - PASSAGE_X
    return obj("caveShell", "Cave Shell", children=[
        shape("floor", "Floor", "box", "gravel", (0, -0.25, 6.5), (12, 0.5, 25)),
        # The passage.
        rock("passageLeft", (-PASSAGE_X - 0.4, PASSAGE_H / 2, mid_passage), (0.8, PASSAGE_H + 0.4, passage_len)),
        rock("passageRight", (PASSAGE_X + 0.4, PASSAGE_H / 2, mid_passage), (0.8, PASSAGE_H + 0.4, passage_len)),
        rock("passageRoof", (0, PASSAGE_H + 0.3, mid_passage), (2 * PASSAGE_X + 1.6, 0.6, passage_len),
             material="rock_dark"),
        # The chamber and the wall it shares with the passage.
        rock("chamberLeft", (-CHAMBER_X - 0.4, CHAMBER_H / 2, mid_chamber), (0.8, CHAMBER_H + 0.4, chamber_len + 1)),
        rock("chamberRight", (CHAMBER_X + 0.4, CHAMBER_H / 2, mid_chamber), (0.8, CHAMBER_H + 0.4, chamber_len + 1)),
        rock("chamberBack", (0, CHAMBER_H / 2, BACK_Z + 0.4), (2 * CHAMBER_X + 1.6, CHAMBER_H + 0.4, 0.8)),
        rock("chamberRoof", (0, CHAMBER_H + 0.3, mid_chamber), (2 * CHAMBER_X + 1.6, 0.6, chamber_len + 1),
             material="rock_dark"),
        rock("chamberFrontLeft", (-(PASSAGE_X + side / 2), CHAMBER_H / 2, CHAMBER_Z - 0.4),
             (side + 0.8, CHAMBER_H + 0.4, 0.8)),
        rock("chamberFrontRight", (PASSAGE_X + side / 2, CHAMBER_H / 2, CHAMBER_Z - 0.4),
             (side + 0.8, CHAMBER_H + 0.4, 0.8)),
        rock("chamberLintel", (0, (PASSAGE_H + CHAMBER_H) / 2 + 0.2, CHAMBER_Z - 0.4),
             (2 * PASSAGE_X + 0.2, CHAMBER_H - PASSAGE_H + 0.4, 0.8)),
    ])


# Slabs leaning on the walls and boulders on the floor, so the walls do not read as boxes:
# (x, y, z, width, height, depth, yaw, roll, material).
SLABS = [
    (-2.0, 1.0, -1.5, 0.7, 2.2, 1.6, 12, -8, "rock_wet"),
    (2.0, 1.3, 0.4, 0.6, 2.6, 1.9, -15, 7, "rock"),
    (-2.0, 1.4, 3.0, 0.7, 2.8, 1.5, 20, 6, "rock_dark"),
    (2.05, 0.8, 3.6, 0.6, 1.6, 1.2, -8, -10, "rock_wet"),
    (-5.2, 1.8, 7.0, 0.9, 3.6, 2.4, 18, 5, "rock_wet"),
    (-5.1, 1.2, 12.5, 1.0, 2.4, 2.8, -22, -6, "rock"),
    (5.2, 2.0, 8.5, 0.9, 4.0, 2.2, -14, -5, "rock_dark"),
    (5.0, 1.1, 15.5, 1.2, 2.2, 2.0, 25, 8, "rock"),
    (-2.5, 1.5, 16.6, 3.0, 3.0, 0.8, 8, 4, "rock_wet"),
    (3.0, 2.4, 16.6, 2.6, 4.6, 0.7, -6, -3, "rock_dark"),
]
BOULDERS = [(-4.3, 0.35, 9.2, 1.2, 0.9, 1.0), (4.4, 0.45, 11.2, 1.5, 1.1, 1.3), (-1.6, 0.25, 15.6, 0.9, 0.6, 0.8),
            (1.5, 0.2, -2.2, 0.7, 0.5, 0.6), (-3.6, 0.3, 15.2, 1.1, 0.8, 0.9)]
# Hanging from the roofs: (x, z, length).
STALACTITES = [(-1.2, 1.5, 0.7), (0.9, 3.4, 0.5), (-3.0, 8.0, 1.1), (2.2, 9.5, 0.9), (-0.8, 13.5, 1.3),
               (3.6, 14.0, 0.8), (0.6, 7.0, 0.6)]


def rocks():
    children = []
    for i, (x, y, z, w, h, d, yaw, roll, material) in enumerate(SLABS):
        children.append(rock(f"slab{i}", (x, y, z), (w, h, d), rot=(0, yaw, roll), material=material))
    for i, (x, y, z, w, h, d) in enumerate(BOULDERS):
        children.append(shape(f"boulder{i}", "Boulder", "sphere", "rock", (x, y, z), (w, h, d)))
    for i, (x, z, length) in enumerate(STALACTITES):
        roof = PASSAGE_H if z < CHAMBER_Z else CHAMBER_H
        children.append(shape(f"stalactite{i}", "Stalactite", "capsule", "rock_wet", (x, roof - length / 2, z),
                              (0.22, length / 2, 0.22), solid=False))
    return obj("rocks", "Rocks", children=children)


def torch(oid, name, pos, lean):
    """A torch wedged in a crack of the passage wall; `lean` tips it away from the wall."""
    return obj(oid, name, pos=pos, children=[
        shape(f"{oid}Stick", "Stick", "cylinder", "torch_wood", (0, 0, 0), (0.07, 0.3, 0.07), rot=(0, 0, lean),
              solid=False),
        shape(f"{oid}Flame", "Flame", "sphere", "flame", (-lean / 100, 0.33, 0), (0.14, 0.22, 0.14), solid=False),
        point_light(f"{oid}Light", (-lean / 60, 0.5, 0), (1.0, 0.6, 0.25), 2.2, 7),
    ])


def crystals(oid, name, pos, material, colour):
    """A cluster of glowing crystals on the floor that lights the rock around it."""
    spikes = [((0, 0.3, 0), (0.16, 0.35, 0.16), (0, 0, 8)), ((0.22, 0.2, 0.1), (0.12, 0.24, 0.12), (0, 30, -25)),
              ((-0.2, 0.18, -0.05), (0.11, 0.22, 0.11), (10, 0, 28)), ((0.05, 0.15, -0.25), (0.1, 0.18, 0.1), (-30, 0, 5))]
    return obj(oid, name, pos=pos, children=[
        *[shape(f"{oid}Spike{i}", "Crystal", "capsule", material, p, s, rot=r, solid=False)
          for i, (p, s, r) in enumerate(spikes)],
        point_light(f"{oid}Light", (0, 0.6, 0), colour, 1.6, 6),
    ])


def camp_fire():
    stones = [shape(f"stone{i}", "Stone", "sphere", "rock_dark", (0.45 * dx, 0.08, 0.45 * dz), (0.25, 0.16, 0.22),
                    solid=False)
              for i, (dx, dz) in enumerate([(1, 0), (0.7, 0.7), (0, 1), (-0.7, 0.7), (-1, 0), (-0.7, -0.7), (0, -1),
                                            (0.7, -0.7)])]
    return obj("campFire", "Camp Fire", pos=(0, 0, 11), components=[comp("BoxCollider", size=[1.1, 0.4, 1.1],
                                                                           center=[0, 0.2, 0])], children=[
        *stones,
        shape("embers", "Embers", "sphere", "embers", (0, 0.05, 0), (0.6, 0.1, 0.6), solid=False),
        shape("fire", "Fire", "capsule", "flame", (0, 0.3, 0), (0.3, 0.25, 0.3), solid=False),
        point_light("fireLight", (0, 0.9, 0), (1.0, 0.55, 0.2), 3.0, 10),
        obj("sparks", "Sparks", pos=(0, 0.4, 0), components=[
            comp("ParticleSystem", looping=True, emissionRate=14, startLifetime=[0.8, 1.4], startSpeed=[0.6, 1.2],
                 startSize=[0.02, 0.04], startColor=[1.0, 0.7, 0.2, 1], endColor=[1.0, 0.3, 0.05, 0],
                 gravity=-0.3, shape="Sphere", radius=0.15, simulationSpace="World", maxParticles=32)]),
    ])


def mouth():
    """Out of the mouth: the night ground beyond it, a ridge that keeps the player in, and the
    trigger that takes a player who walks out back to the menu."""
    return obj("caveMouth", "Cave Mouth", children=[
        shape("outsideGround", "Outside Ground", "box", "gravel", (0, -0.3, MOUTH_Z - 4), (14, 0.5, 8)),
        rock("ridge", (0, 0.8, MOUTH_Z - 6.5), (12, 1.6, 1.0), material="rock_dark"),
        rock("mouthLeft", (-PASSAGE_X - 1.6, 1.6, MOUTH_Z - 0.3), (2.4, 3.6, 0.8), rot=(0, 10, 0)),
        rock("mouthRight", (PASSAGE_X + 1.6, 1.8, MOUTH_Z - 0.3), (2.4, 4.0, 0.8), rot=(0, -12, 0)),
        # A lantern on a post just outside, so the way out reads from inside the passage.
        shape("lanternPost", "Lantern Post", "cylinder", "torch_wood", (1.4, 0.9, MOUTH_Z - 1.2), (0.08, 0.9, 0.08)),
        shape("lantern", "Lantern", "sphere", "flame", (1.4, 1.9, MOUTH_Z - 1.2), (0.2, 0.26, 0.2), solid=False),
        point_light("lanternLight", (1.2, 2.0, MOUTH_Z - 1.0), (1.0, 0.75, 0.4), 2.0, 8),
        obj("caveExit", "Cave Exit", pos=(0, 1.2, MOUTH_Z - 1.6), layer="Ignore Raycast", components=[
            comp("BoxCollider", isTrigger=True, size=[2 * PASSAGE_X + 2, 2.4, 1.0]),
            comp("ColliderEvent", Tag="GameController", Event=[{"target": "#hud", "method": "GameLoadingMainMenu"}]),
        ]),
    ])


# ---- the player's screen ----------------------------------------------------------------------

# The shift's HUD without what only the shop needs (the use, pick, throw and shoot buttons, the
# task panel and the customer's talk).
SHOP_ONLY = {"useButton", "pickButton", "throwButton", "shootButton", "taskPanel", "dialoguePanel"}
SHOP_ONLY_FIELDS = {"useBtn", "pickBtn", "throwBtn", "ShootBtn", "taskObjectivePanel", "dialoguePanel"}


def cave_hud():
    screen = hud()
    keep = lambda children: [c for c in children if c["id"] not in SHOP_ONLY]
    screen["children"] = keep(screen["children"])
    player_ui = find_child(screen, "playerUI")
    player_ui["children"] = keep(player_ui["children"])
    ui = next(c for c in screen["components"] if c["type"] == "UIManager")
    for field in SHOP_ONLY_FIELDS:
        ui["fields"].pop(field, None)

    # Paused, the player resumes or leaves; there is no shift to restart.
    button, pause = pause_screen()
    restart = find_child(pause, "restartButton")
    pause["children"].remove(restart)
    # MAIN MENU moves up into RESTART's place, so no gap is left between the two buttons.
    find_child(pause, "menuButton")["components"][0] = restart["components"][0]
    player_ui["children"].append(button)
    screen["children"] += [pause, loading_screen()]
    ui["fields"].update(pausePanel="#pausePanel", loadingPanel="#loadingPanel", loadingImage="#loadingBar")
    return screen


def scene():
    return {
        "format": 1,
        "objects": [
            obj("moon", "Moon Light", rot=(20, 20, 0), components=[
                comp("Light", type="Directional", color=[0.45, 0.52, 0.85], intensity=0.12)]),
            obj("environment", "Environment", components=[
                comp("RenderSettings", ambientLight=[0.07, 0.07, 0.09], fog=True, fogColor=[0.02, 0.02, 0.03],
                     fogDensity=0.05, skybox="materials/shop/night_sky.json"),
            ]),
            shell(),
            rocks(),
            mouth(),
            torch("torchLeft", "Torch", (-PASSAGE_X + 0.12, 1.7, 0.8), -18),
            torch("torchRight", "Torch", (PASSAGE_X - 0.12, 1.7, 3.8), 18),
            camp_fire(),
            crystals("crystalsBlue", "Blue Crystals", (-4.2, 0, 13.4), "crystal_blue", (0.35, 0.7, 1.0)),
            crystals("crystalsViolet", "Violet Crystals", (4.3, 0, 7.2), "crystal_violet", (0.7, 0.4, 1.0)),
            # The shift's player template (make_shop_scene.py writes it).
            use("player", "player", "Player", pos=(0, 0.95, -0.8)),
            cave_hud(),
            obj("backKeyMenu", "Back Key Menu", components=[comp("MENU", MenuPanel="#pausePanel")]),
        ],
    }


def main():
    write_material_table(OUT / "materials" / "cave", MATERIALS)
    write_scene(SCENE, scene())


if __name__ == "__main__":
    main()
