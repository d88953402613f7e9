#!/usr/bin/env python3
"""Writes the shift's scene, "env final scene", and the templates it is made of.

The shop is a small street stand at night, seen from behind its counter. The coordinates follow
the engine: Y up, Z forward. The player stands inside looking towards +Z, through the service
window over the counter, at the street where customers come and go.

Output (committed): assets/scenes/env final scene.json, assets/prefabs/shop/*.json and
assets/materials/shop/*.json, and the scene's baked navigation mesh,
assets/navmesh/env final scene.navmesh. The props are the models of tools/models (committed under
assets/models/); their invisible colliders keep the boxes the game was built around. Run:
python3 tools/scenes/make_shop_scene.py
"""

import json

from nav_bake import bake_nav_mesh
from scene_blocks import (ASSETS, OUT, comp, key_hint, label, obj, rect, screen_button, stretch,
                          write_materials as write_material_table, write_scene)


# ---- building blocks ------------------------------------------------------------------------




def mat(name):
    return f"materials/shop/{name}.json"


def shape(oid, name, mesh, material, pos, size, rot=None, collider=True, **keys):
    """A primitive of the given size; solid unless collider is False."""
    comps = [comp("MeshRenderer", mesh=f"builtin:{mesh}", material=mat(material))]
    if collider:
        comps.append(comp("BoxCollider"))
    return obj(oid, name, pos=pos, rot=rot, scale=size, components=comps, **keys)


def block(oid, name, material, pos, size, **keys):
    return shape(oid, name, "box", material, pos, size, **keys)


def tiled_block(oid, name, material, pos, size, tiles, **keys):
    """A solid block drawn as tiles (tiles: how many along x, y and z). Each mesh is lit only by
    the lights that reach it, so a long floor or wall in pieces has fewer lights per pixel than in
    one. The tiles overlap by a hair, so no pixel falls between two of them; where they overlap
    they draw the same colour (the texture lies in world space)."""
    def span(n, count, extent):
        """Tile n of count along one side, in the block's own units (-0.5..0.5), grown by a
        millimetre over each neighbour; the block's outer faces stay where they were."""
        grow = 0.001 / extent
        low = n / count - (grow if n > 0 else 0)
        high = (n + 1) / count + (grow if n < count - 1 else 0)
        return (low + high) / 2 - 0.5, high - low

    parts = []
    for i in range(tiles[0]):
        for j in range(tiles[1]):
            for k in range(tiles[2]):
                spans = [span(n, count, extent) for n, count, extent in zip((i, j, k), tiles, size)]
                parts.append(obj(f"{oid}Tile{i}{j}{k}", name, pos=[c for c, _ in spans], scale=[w for _, w in spans],
                                 components=[comp("MeshRenderer", mesh="builtin:box", material=mat(material))]))
    return obj(oid, name, pos=pos, scale=size, components=[comp("BoxCollider")], children=parts, **keys)


def visual(oid, name, mesh, material, pos, size, rot=None, **keys):
    return shape(oid, name, mesh, material, pos, size, rot=rot, collider=False, **keys)


def model(oid, name, path, pos=(0, 0, 0), rot=None, glow=False, **keys):
    """One of the generated models (tools/models), at its own size, in the shared palette material;
    glowing ones are drawn unlit."""
    return obj(oid, name, pos=pos, rot=rot, components=[
        comp("MeshRenderer", mesh=f"models/{path}.glb", material=mat("props_glow" if glow else "props"))], **keys)


def solid(oid, name, pos, size, **keys):
    """An invisible box collider where a model stands for the solid shape."""
    return obj(oid, name, pos=pos, scale=size, components=[comp("BoxCollider")], **keys)


def interactable(oid, name, pos, collider_size, parts, rot=None, layer="Interactable", **keys):
    """Something the player can aim at: an outline to switch on and a collider on its layer.
    The gameplay components of each one are added by the parts of the shift that own them."""
    return obj(oid, name, pos=pos, rot=rot, layer=layer,
               components=[comp("Outline", enabled=False), comp("BoxCollider", size=collider_size)],
               children=parts, **keys)


def point(oid, name, pos, rot=None):
    return obj(oid, name, pos=pos, rot=rot)


# ---- materials --------------------------------------------------------------------------------

MATERIALS = {
    "floor_tiles": ("Standard", (0.46, 0.43, 0.40), 0.3, "floor_tiles", 1.6),
    "wall_inside": ("Standard", (0.68, 0.66, 0.60), 0.15, "wall_tiles", 1.0),
    "wall_outside": ("Standard", (0.42, 0.26, 0.20), 0.05, "bricks", 0.8),
    "ceiling": ("Standard", (0.55, 0.55, 0.55), 0.0),
    "steel": ("Standard", (0.64, 0.66, 0.68), 0.7, "brushed_steel", 1.5),
    "dark_steel": ("Standard", (0.18, 0.19, 0.21), 0.6),
    "wood": ("Standard", (0.50, 0.31, 0.15), 0.3, "wood", 2.0),
    "screen": ("Unlit", (0.15, 0.55, 0.35), 0.0),
    "red_light": ("Unlit", (0.95, 0.12, 0.10), 0.0),
    "door": ("Standard", (0.36, 0.22, 0.13), 0.3, "wood", 1.2),
    "asphalt": ("Standard", (0.13, 0.13, 0.14), 0.6, "asphalt", 0.5),
    "sidewalk": ("Standard", (0.34, 0.33, 0.32), 0.2, "slabs", 0.8),
    "neon_sign": ("Unlit", (1.0, 0.35, 0.15), 0.0),
    "sign_board": ("Standard", (0.10, 0.08, 0.08), 0.2),
    "arrow": ("Unlit", (1.0, 0.85, 0.1), 0.0),
    "bin": ("Standard", (0.15, 0.30, 0.18), 0.3),
    "camera_body": ("Standard", (0.85, 0.85, 0.82), 0.4),
}


def write_materials():
    out = OUT / "materials" / "shop"
    write_material_table(out, MATERIALS)
    sky = {"shader": "Skybox/Night", "floats": {"_Rotation": 0, "_StarDensity": 0.6},
           "colors": {"_TopColor": [0.01, 0.015, 0.05], "_HorizonColor": [0.10, 0.08, 0.16]}}
    (out / "night_sky.json").write_text(json.dumps(sky) + "\n")
    # The generated models' palette (tools/models/make_shop_models.py), lit and unlit, and the glass.
    palette = {"_MainTex": "textures/palette.png"}
    (out / "props.json").write_text(json.dumps(
        {"shader": "Standard", "colors": {"_Color": [1, 1, 1]}, "floats": {"_Glossiness": 0.25},
         "textures": palette}) + "\n")
    (out / "props_glow.json").write_text(json.dumps(
        {"shader": "Unlit", "colors": {"_Color": [1, 1, 1]}, "textures": palette}) + "\n")
    (out / "glass.json").write_text(json.dumps({"shader": "Glass", "colors": {"_Color": [0.7, 0.85, 0.95, 0.12]}})
                                    + "\n")


# ---- templates ---------------------------------------------------------------------------------


def ingredient_station(key):
    """A steel tray with one ingredient in it, aimed at as one thing. The meat's tray stays empty:
    its portions are cut at the grill and lie there."""
    parts = [model("tray", "Tray", f"shop/tray_{key}")]
    return interactable("station", "Ingredient Station", (0, 0, 0), [0.45, 0.22, 0.35], parts)


def cctv_camera(brightness=1):
    """A wall camera with its lens. Its view (the camera with the video-tape look) is switched on
    and off by the CCTV screen; the housing stays on the wall. A camera that looks out into the
    night has its picture brightened, as a camera's gain would."""
    return obj("cctv", "CCTV Camera", children=[
        visual("housing", "Housing", "box", "camera_body", (0, 0, -0.12), (0.14, 0.12, 0.3)),
        visual("led", "Led", "sphere", "red_light", (0.05, 0.05, 0.03), (0.025, 0.025, 0.025)),
        obj("view", "CCTV View", pos=(0, 0, 0.05), active=False, components=[
            comp("Camera", fieldOfView=70, nearClipPlane=0.1, farClipPlane=80, clearFlags="Skybox"),
            # N works the screen's night-vision button, which switches every camera; the effect's
            # own key would switch the shown one a second time.
            comp("VHS_Cinematic_Effect", allowKeyboardToggle=False, brightness=brightness),
        ]),
    ])


def street_lamp():
    return obj("lamp", "Street Lamp", children=[
        solid("post", "Post", (0, 2.2, 0), (0.12, 4.4, 0.12)),
        model("lampModel", "Lamp", "street/lamp_post"),
        model("bulb", "Bulb", "street/lamp_bulb", (0, 4.25, -0.95), glow=True),
        obj("light", "Light", pos=(0, 4.1, -0.95), rot=(90, 0, 0), components=[
            comp("Light", type="Spot", color=[1.0, 0.82, 0.55], intensity=5.0, range=14, spotAngle=95)]),
    ])


def soda_can(material):
    can = interactable("soda", "Soda", (0, 0, 0), [0.09, 0.14, 0.09], [
        model("can", "Can", f"shop/can_{material.removeprefix('soda_')}"),
    ])
    can["components"].append(comp("PickUpSoda", objectOutline="#soda"))
    return can


def player_rig():
    """The player: a body with a character controller, the camera node at eye height and the hand."""
    return obj("player", "Player", tag="GameController", layer="Player", components=[
        comp("CharacterController", height=1.8, radius=0.35, stepOffset=0.3),
        comp("AudioSource", playOnAwake=False, spatialBlend=1, volume=0.6),
        comp("PlayerController", Camera="#cameraNode", holdWeaponPoint="#hand", footstepSound="audio/footstep.wav",
             interactLayer=["Interactable"], obstacleLayer=["Default"],
             lowerLookLimit=-89),  # just short of straight up: the view never turns over
    ], children=[
        obj("cameraNode", "Camera Node", tag="MainCamera", pos=(0, 0.7, 0), components=[
            comp("Camera", fieldOfView=60, nearClipPlane=0.05, farClipPlane=120, clearFlags="Skybox"),
            comp("AudioListener"),
        ], children=[
            point("hand", "Hand Point", (0.28, -0.25, 0.45)),
            coin_particles(),
        ]),
    ])


# The street at night lies in the lamps' pools of light, far darker than the shop.
STREET_CAMERA_BRIGHTNESS = 2.2

TEMPLATES = {
    "ingredient_lavash": lambda: ingredient_station("lavash"),
    "ingredient_sauce": lambda: ingredient_station("sauce"),
    "ingredient_salad": lambda: ingredient_station("salad"),
    "ingredient_cheese": lambda: ingredient_station("cheese"),
    "ingredient_meat": lambda: ingredient_station("meat"),
    "cctv_camera": cctv_camera,
    "cctv_camera_street": lambda: cctv_camera(brightness=STREET_CAMERA_BRIGHTNESS),
    "street_lamp": street_lamp,
    "soda_red": lambda: soda_can("soda_red"),
    "soda_green": lambda: soda_can("soda_green"),
    "player": player_rig,
}


def find_child(o, oid):
    """The object of that id in a tree of scene objects, or None."""
    if o.get("id") == oid:
        return o
    for child in o.get("children", []):
        found = find_child(child, oid)
        if found:
            return found
    return None


def add_player_companions(rig):
    """The hands sway (on the hand point) and the view tilts with the walk: the camera moves to a
    child of the camera node, which the controller pitches, so the tilt adds to the look."""
    node = find_child(rig, "cameraNode")
    camera = next(c for c in node["components"] if c["type"] == "Camera")
    node["components"].remove(camera)
    node.pop("tag", None)
    node["children"].insert(0, obj("viewTilt", "View Tilt", tag="MainCamera", components=[
        camera, comp("MovementEffects")]))
    hand = find_child(rig, "hand")
    hand.setdefault("components", []).append(comp("HandsSmooth", CharakterC="#player"))
    return rig


TEMPLATES["player"] = (lambda make=TEMPLATES["player"]: add_player_companions(make()))


def write_templates():
    out = OUT / "prefabs" / "shop"
    out.mkdir(parents=True, exist_ok=True)
    for name, make in TEMPLATES.items():
        (out / f"{name}.json").write_text(json.dumps(make(), indent=1) + "\n")


def use(template, oid, name, pos=None, rot=None, **keys):
    return obj(oid, name, pos=pos, rot=rot, prefab=f"prefabs/shop/{template}.json", **keys)


# ---- the scene -----------------------------------------------------------------------------

# The shop's inside: x -3..3, z -3..1.6, walls 3 high. The service window over the counter.
WALL_H = 3.0
FRONT_Z = 1.6
BACK_Z = -3.0


def shop_shell():
    t = 0.15
    return obj("shop", "Shop", children=[
        tiled_block("floor", "Floor", "floor_tiles", (0, -0.05, -0.7), (6.3, 0.1, 4.9), (3, 1, 2)),
        tiled_block("ceiling", "Ceiling", "ceiling", (0, WALL_H + 0.05, -0.7), (6.3, 0.1, 4.9), (3, 1, 2)),
        tiled_block("wallBack", "Back Wall", "wall_inside", (0, WALL_H / 2, BACK_Z - t / 2), (6.3, WALL_H, t), (3, 1, 1)),
        tiled_block("wallLeft", "Left Wall", "wall_inside", (-3.07, WALL_H / 2, -0.7), (t, WALL_H, 4.9), (1, 1, 3)),
        tiled_block("wallRight", "Right Wall", "wall_inside", (3.07, WALL_H / 2, -0.7), (t, WALL_H, 4.9), (1, 1, 3)),
        # The front wall, around the window (x -1.6..1.6, y 1.05..2.35).
        block("frontLeft", "Front Wall Left", "wall_outside", (-2.35, WALL_H / 2, FRONT_Z), (1.5, WALL_H, t)),
        block("frontRight", "Front Wall Right", "wall_outside", (2.35, WALL_H / 2, FRONT_Z), (1.5, WALL_H, t)),
        block("frontTop", "Front Wall Top", "wall_outside", (0, 2.68, FRONT_Z), (3.2, 0.65, t)),
        # The front wall is brick outside and tiled like the rest inside.
        visual("liningLeft", "Front Lining Left", "box", "wall_inside", (-2.35, WALL_H / 2, FRONT_Z - t / 2 - 0.005),
               (1.5, WALL_H, 0.01)),
        visual("liningRight", "Front Lining Right", "box", "wall_inside", (2.35, WALL_H / 2, FRONT_Z - t / 2 - 0.005),
               (1.5, WALL_H, 0.01)),
        visual("liningTop", "Front Lining Top", "box", "wall_inside", (0, 2.68, FRONT_Z - t / 2 - 0.005),
               (3.2, 0.65, 0.01)),
        solid("counter", "Counter", (0, 0.5, 1.25), (3.2, 1.0, 0.6)),
        solid("counterTop", "Counter Top", (0, 1.02, 1.25), (3.3, 0.04, 0.7)),
        model("counterModel", "Counter Model", "shop/counter", (0, 0, 1.25)),
        # The prep table along the right wall, and the shelf of the back wall.
        solid("prepTable", "Prep Table", (2.55, 0.45, -0.6), (0.8, 0.9, 2.6)),
        model("prepTableModel", "Prep Table Model", "shop/prep_table", (2.55, 0, -0.6)),
        block("shelf", "Gun Shelf", "wood", (-0.9, 1.45, BACK_Z + 0.15), (1.2, 0.05, 0.3)),
        solid("desk", "CCTV Desk", (-2.4, 0.4, -2.3), (1.1, 0.8, 0.9)),
        model("deskModel", "CCTV Desk Model", "shop/desk", (-2.4, 0, -2.3)),
        obj("insideLight", "Shop Light", pos=(0, 2.8, -0.6), components=[
            comp("Light", type="Point", color=[1.0, 0.8, 0.56], intensity=2.6, range=7)]),
        obj("grillGlow", "Grill Glow", pos=(2.2, 1.4, -2.2), components=[
            comp("Light", type="Point", color=[1.0, 0.45, 0.15], intensity=1.0, range=2.2)]),
        # The sign over the window.
        block("signBoard", "Sign Board", "sign_board", (0, 3.35, FRONT_Z + 0.1), (3.6, 0.6, 0.1)),
        visual("signNeon", "Sign Neon", "box", "neon_sign", (0, 3.35, FRONT_Z + 0.16), (3.0, 0.12, 0.02)),
    ])


INGREDIENTS = [("lavash", "Lavash", "PickUpLavash"), ("sauce", "Sauce", "PickUpSauce"),
               ("salad", "Salad", "PickUpSalad"), ("cheese", "Cheese", "PickUpCheeze"), ("meat", "Meat", None)]


def ingredients():
    """Five stations on the prep table, nearest the counter first, in the order they are used, each
    with the guide arrow that points at it when it is next. Every ingredient starts withdrawn: taking
    the customer's money offers the lavash, each placing offers the next one. The meat itself is
    picked from the portions beside the grill (see grill()), so its tray is never aimed at."""
    z0, step = 0.35, -0.5
    stations, arrows = [], []
    for i, (key, label, pick_up) in enumerate(INGREDIENTS):
        z = z0 + i * step
        comps = [comp("BoxCollider", enabled=False)]
        if pick_up:
            comps.append(comp(pick_up, objectOutline=f"#{key}Station"))
        stations.append(use(f"ingredient_{key}", f"{key}Station", f"{label} Station", pos=(2.45, 0.9, z),
                            components=comps))
        arrows.append(visual(f"{key}PickArrow", f"{label} Arrow", "box", "arrow", (2.45, 1.45, z), (0.08, 0.25, 0.08),
                             rot=(0, 45, 0), active=False))
    return obj("ingredients", "Ingredients", children=stations + arrows)


def board_and_delivery():
    """The board the shawarma is built on, the hand-over mat at the window and the counter's step
    machine. The hand-over can be aimed at only while the rolled shawarma lies on the board."""
    board = interactable("board", "Board", (-0.55, 1.04, 1.2), [0.6, 0.08, 0.42], [
        model("boardTop", "Board Top", "shop/board"),
        # The open shawarma: laid out when the money is taken, the layers shown as they are placed.
        obj("rawShawarma", "Raw Shawarma", active=False, children=[
            model("wrapPaper", "Wrap Paper", "shop/layer_paper", (0, 0.033, 0)),
            model("layerLavash", "Lavash Layer", "shop/layer_lavash", (0, 0.04, 0), active=False),
            model("layerSauce", "Sauce Layer", "shop/layer_sauce", (0, 0.05, 0), active=False),
            model("layerSalad", "Salad Layer", "shop/layer_salad", (0, 0.06, 0), active=False),
            model("layerCheese", "Cheese Layer", "shop/layer_cheese", (0, 0.075, 0), active=False),
            model("layerMeat", "Meat Layer", "shop/layer_meat", (0, 0.09, 0), active=False),
        ]),
        model("rolled", "Rolled Shawarma", "shop/rolled_shawarma", (0, 0.06, 0), active=False),
    ])
    board["components"][1]["enabled"] = False
    board["components"].append(comp("PutOnCard", objectOutline="#board"))
    board_arrow = visual("boardArrow", "Board Arrow", "box", "arrow", (-0.55, 1.5, 1.2), (0.08, 0.25, 0.08),
                         rot=(0, 45, 0), active=False)
    # The mat lies on the counter top (its surface at y 1.04), where the player sees it light up.
    give = interactable("give", "Give Shawarma", (0.2, 1.1, 1.35), [0.5, 0.2, 0.35], [
        model("handOver", "Hand Over Mat", "shop/handover_mat", (0, -0.06, 0)),
    ])
    give["components"][1]["enabled"] = False
    give["components"].append(comp("GiveShawarma", objectOutline="#give"))
    delivery = model("delivery", "Delivery", "shop/rolled_shawarma", (0.2, 1.1, 1.45), active=False)
    steps = obj("shawarmaManager", "Shawarma Manager", components=[
        comp("ShawarmaManager",
             lavashObject="#lavashStation", lavashObjectOnCard="#layerLavash",
             sauceObject="#sauceStation", sauceObjectOnCard="#layerSauce",
             saladObject="#saladStation", saladObjectOnCard="#layerSalad",
             cheezeObject="#cheeseStation", cheezeObjectOnCard="#layerCheese",
             meatObject="#meatPortions", meatObjectOnCard="#layerMeat",
             cardBoardObject="#board", rawShawarma="#rawShawarma", completeRollShawarma="#rolled",
             lavashArrowObject="#lavashPickArrow", sacueArrowObject="#saucePickArrow",
             saladArrowObject="#saladPickArrow", cheezeArrowObject="#cheesePickArrow",
             meatArrowObject="#meatPickArrow", cardBoardArrowObject="#boardArrow",
             meatExtractorArrowObject="#meatArrow"),
    ])
    return [board, board_arrow, give, delivery, steps]


def grill():
    return obj("grill", "Grill", pos=(2.2, 0, -2.3), children=[
        solid("grillBody", "Grill Body", (0, 0.5, 0), (0.8, 1.0, 0.7)),
        model("grillModel", "Grill Model", "shop/grill"),
        obj("spit", "Spit", pos=(0, 1.55, 0), children=[model("spitMeat", "Spit Meat", "shop/meat_cone")]),
        model("heater", "Heater", "shop/grill_heater", (0, 1.5, -0.3), glow=True),
        grill_lever(),
        obj("smoke", "Grill Smoke", pos=(0, 2.0, 0), components=[
            comp("ParticleSystem", playOnAwake=False, looping=True, emissionRate=8, startLifetime=[2, 3],
                 startSpeed=[0.2, 0.4], startSize=[0.15, 0.25], endSize=0.7,
                 startColor=[0.6, 0.6, 0.6, 0.35], endColor=[0.4, 0.4, 0.4, 0], gravity=-0.05,
                 shape="Cone", coneAngle=15, radius=0.1, maxParticles=64)]),
        meat_extractor(),
        meat_portions(),
        visual("meatArrow", "Meat Arrow", "box", "arrow", (0.45, 2.0, 0.2), (0.08, 0.25, 0.08),
               rot=(0, 45, 0), active=False),
    ])


def meat_extractor():
    """Cuts two more portions off the spit; offered once the portions run out."""
    extractor = interactable("extractor", "Meat Extractor", (0.45, 1.5, 0.2), [0.2, 0.3, 0.2], [
        model("knife", "Knife", "shop/knife"),
    ])
    extractor["components"][1]["enabled"] = False
    extractor["components"].append(comp("ExtractMeat", objectOutline="#extractor"))
    return extractor


def meat_portions():
    """The cut meat by the grill, picked for the order's meat step; hidden when it runs out."""
    portions = interactable("meatPortions", "Meat Portions", (0.3, 1.02, 0.45), [0.24, 0.1, 0.19], [
        model("portion", "Portion", "shop/meat_slices"),
    ])
    portions["components"][1]["enabled"] = False
    portions["components"].append(comp("PickUpMeat", objectOutline="#meatPortions"))
    return portions


def fridge():
    sodas = [use("soda_red" if i % 2 == 0 else "soda_green", f"soda{i}", f"Soda {i + 1}",
                 pos=(0.15 if i < 2 else -0.1, 1.26 if i % 2 == 0 else 0.86, -0.15 + 0.3 * (i // 2)))
             for i in range(4)]
    # A cabinet open at its front (+X), where the door hangs; the sodas stand on its shelves.
    return obj("fridge", "Fridge", pos=(-2.6, 0, -0.5), children=[
        obj("fridgeBody", "Fridge Body", children=[
            solid("fridgeBack", "Back", (-0.38, 1.0, 0), (0.04, 2.0, 0.8)),
            solid("fridgeTop", "Top", (0, 1.98, 0), (0.8, 0.04, 0.8)),
            solid("fridgeBottom", "Bottom", (0, 0.02, 0), (0.8, 0.04, 0.8)),
            solid("fridgeSideA", "Side", (0, 1.0, -0.38), (0.8, 2.0, 0.04)),
            solid("fridgeSideB", "Side", (0, 1.0, 0.38), (0.8, 2.0, 0.04)),
            solid("fridgeShelf1", "Shelf", (0, 0.78, 0), (0.72, 0.02, 0.72)),
            solid("fridgeShelf2", "Shelf", (0, 1.18, 0), (0.72, 0.02, 0.72)),
            model("fridgeModel", "Fridge Model", "shop/fridge_body"),
        ]),
        obj("fridgeInside", "Fridge Inside", children=sodas),
        fridge_door(),
        obj("fridgeLight", "Fridge Light", pos=(0.2, 1.7, 0), components=[
            comp("Light", type="Point", color=[0.7, 0.85, 1.0], intensity=0.45, range=1.4)]),
        visual("fridgeArrow", "Fridge Door Arrow", "box", "arrow", (0.55, 2.08, 0), (0.08, 0.25, 0.08), active=False),
    ])


def doors_and_devices():
    terminal = interactable("cctvTerminal", "CCTV Terminal", (-2.4, 1.05, -2.35), [0.6, 0.5, 0.3], [
        model("monitor", "Monitor", "shop/cctv_monitor"),
        visual("monitorScreen", "Screen", "box", "screen", (0, 0.1, 0.045), (0.5, 0.34, 0.01)),
    ], rot=(0, 30, 0))
    terminal["components"][1]["enabled"] = False  # a tutorial step
    return [back_door(), shop_shutter(), terminal, gun()]


# ---- shop devices and the gun -----------------------------------------------------------------


def fridge_door():
    """The fridge's glass door on its hinge, shut (the zero turn). It opens by use; closing it puts
    its collider on "Default", out of the aim's reach, until a hand-over with a soda offers it again."""
    door = interactable("fridgeDoor", "Fridge Door", (0, 1.0, 0.4), [0.05, 1.9, 0.78], [
        model("doorHandle", "Door Frame", "shop/fridge_door_frame"),
    ])
    # The glass turns with the door but is no part of what lights up when aimed at: the outline
    # would show through it.
    glass = visual("doorPanel", "Door Glass", "box", "glass", (0, 1.0, 0.4), (0.02, 1.76, 0.66))
    door["components"][1]["enabled"] = False  # a tutorial step (see tutorial())
    door["components"].append(comp("DoorInteractable", objectOutline="#fridgeDoor", door="#fridgeHinge",
                                   openEuler=[0, 90, 0], speed=0.8))
    return obj("fridgeHinge", "Fridge Hinge", pos=(0.4, 0, -0.4), children=[door, glass])


BACK_DOOR_OPEN = (0, -60, 0)


def back_door():
    """The back door stands open into the shop when the shift starts; its first use shuts it."""
    door = interactable("backDoor", "Back Door", (0.5, 1.05, 0), [1.0, 2.1, 0.08], [
        visual("backDoorPanel", "Door Panel", "box", "door", (0, 0, 0), (0.98, 2.1, 0.06)),
        visual("backDoorKnob", "Knob", "sphere", "steel", (0.38, 0, 0.06), (0.06, 0.06, 0.06)),
    ])
    door["components"][1]["enabled"] = False  # a tutorial step
    door["components"].append(comp("DoorClose", objectOutline="#backDoor", door="#backDoorHinge",
                                   openEuler=list(BACK_DOOR_OPEN), speed=1.0))
    return obj("backDoorHinge", "Back Door Hinge", pos=(0.1, 0, BACK_Z + 0.02), rot=BACK_DOOR_OPEN, children=[door])


def grill_lever():
    """The grill's switch: the lever tips forward to switch the spit, the frying and the smoke on."""
    lever = interactable("lever", "Grill Lever", (-0.42, 1.0, 0.25), [0.12, 0.25, 0.12], [
        visual("leverBase", "Lever Base", "box", "dark_steel", (0, -0.08, 0), (0.1, 0.06, 0.1)),
        obj("leverPivot", "Lever Pivot", pos=(0, -0.06, 0), rot=(-38, 0, 0), children=[
            model("leverArm", "Lever Arm", "shop/lever_arm"),
        ]),
    ])
    lever["components"][1]["enabled"] = False  # a tutorial step
    lever["components"].append(comp("GrillMover", objectOutline="#lever", grill="#spit", grillSwitch="#leverPivot",
                                    smokeParticle="#smoke"))
    return lever


SHUTTER_TOP = 2.35


def shop_shutter():
    """The shutter over the service window, rolled down: the shop starts closed. It hangs from its
    top edge, so scaling it down vertically rolls it up."""
    curtain = obj("shutterCurtain", "Shutter Curtain", pos=(0, -0.65, 0), scale=(3.2, 1.3, 0.04),
                  layer="Interactable", components=[
                      comp("MeshRenderer", mesh="models/shop/shutter.glb", material=mat("props")),
                      comp("BoxCollider", enabled=False)])  # a tutorial step
    return obj("shutter", "Shop Shutter", pos=(0, SHUTTER_TOP, FRONT_Z + 0.12), layer="Interactable", components=[
        comp("Outline", enabled=False),
        comp("ShopShutleMover", objectOutline="#shutter", shutle="#shutter", speed=4),
    ], children=[curtain])


def gun():
    """The gun on the back shelf, its barrel along its forward axis; held, it points where the
    player looks. A shot passes through the player's own collider and stops at walls."""
    muzzle = obj("gunMuzzle", "Muzzle", pos=(0, 0.02, 0.2), children=[
        obj("muzzleFlash", "Muzzle Flash", components=[
            comp("ParticleSystem", playOnAwake=False, looping=False, duration=0.1, emissionRate=0,
                 bursts=[{"time": 0, "count": 12}], startLifetime=[0.05, 0.09], startSpeed=[1.5, 3],
                 startSize=[0.03, 0.06], startColor=[1.0, 0.85, 0.4, 1], endColor=[1.0, 0.4, 0.1, 0],
                 shape="Cone", coneAngle=12, radius=0.01, maxParticles=16)]),
    ])
    gun = interactable("gun", "Gun", (-0.9, 1.54, BACK_Z + 0.15), [0.1, 0.12, 0.36], [
        model("gunModel", "Pistol", "shop/gun"),
        muzzle,
    ], rot=(0, 90, 0))
    gun["components"] += [
        comp("Rigidbody", mass=1.0, drag=0.1, angularDrag=0.2),
        comp("AudioSource", playOnAwake=False, spatialBlend=1),
        comp("GunShooting", objectOutline="#gun", _shotOrigin="#gunMuzzle", cam="#player/Camera Node/View Tilt",
             _hitLayerMask=["Default", "Interactable", "Player"], _shotEffect="#muzzleFlash", bulletSound="#gun",
             bulletClip="audio/gun_shot.wav", _playerColliders=["#player"], gunPosition=[-0.07, 0.09, 0],
             gunRotationEuler=[0, 0, 0]),
    ]
    return gun


def street():
    lamps = [use("street_lamp", "lampWest", "Street Lamp West", pos=(-3.8, 0, 3.4), rot=(0, 180, 0)),
             use("street_lamp", "lampEast", "Street Lamp East", pos=(4.5, 0, 3.4), rot=(0, 180, 0)),
             # Over the sidewalk where the customers come from, so they are seen on their way.
             use("street_lamp", "lampApproach", "Street Lamp Approach", pos=(-10, 0, 3.4), rot=(0, 180, 0)),
             use("street_lamp", "lampFarEast", "Street Lamp Far East", pos=(5, 0, 14.2))]
    houses = []
    for i, x in enumerate((-14, -6, 2, 10)):
        kind = "house_a" if i % 2 == 0 else "house_b"
        houses.append(obj(f"house{i}", f"House {i + 1}", pos=(x, 0, 16), children=[
            solid(f"house{i}Wall", "Wall", (0, 4, 0), (7.0, 8, 2)),
            model(f"house{i}Front", "Front", f"street/{kind}"),
            model(f"house{i}Windows", "Lit Windows", f"street/{kind}_windows", glow=True),
        ]))
    return obj("street", "Street", children=[
        tiled_block("sidewalk", "Sidewalk", "sidewalk", (0, -0.05, 4.2), (40, 0.1, 5.2), (10, 1, 1)),
        tiled_block("road", "Road", "asphalt", (0, -0.07, 10.3), (40, 0.1, 7.0), (10, 1, 2)),
        model("roadMarkings", "Road Markings", "street/road_markings"),
        tiled_block("farSidewalk", "Far Sidewalk", "sidewalk", (0, -0.05, 14.5), (40, 0.1, 1.6), (10, 1, 1)),
        tiled_block("backStreet", "Ground Behind", "asphalt", (0, -0.07, -6.5), (40, 0.1, 6.6), (10, 1, 1)),
        tiled_block("sideWest", "Ground West", "sidewalk", (-11.6, -0.05, -0.7), (16.8, 0.1, 4.9), (4, 1, 1)),
        tiled_block("sideEast", "Ground East", "sidewalk", (11.6, -0.05, -0.7), (16.8, 0.1, 4.9), (4, 1, 1)),
        block("bin", "Bin", "bin", (3.6, 0.45, 2.3), (0.6, 0.9, 0.6)),
        *lamps, *houses,
    ])


def customer_points():
    return obj("customerPoints", "Customer Points", children=[
        point("poolPoint", "Pool Point", (-16, 0, 9)),
        point("startPoint", "Start Point", (-13, 0, 4.5)),
        point("counterPoint", "Counter Point", (0, 0, 2.35), rot=(0, 180, 0)),
        point("declinePoint", "Decline Point", (13, 0, 4.5)),
        point("exitPoint", "Exit Point", (13, 0, 6.5)),
    ])


CUSTOMER_TEMPLATES = ["normal", "horror", "normal1", "horror1", "normal2", "horror2", "normal3"]


def customers_and_talk():
    """The customer manager with one pool per template (tools/scenes/make_customers.py writes
    them) and the dialogue of the customer at the counter."""
    pools = [{"prefab": f"prefab:prefabs/customers/{name}.json", "poolSize": 3} for name in CUSTOMER_TEMPLATES]
    manager = obj("aiShopManager", "AI Shop Manager", components=[
        comp("AIShopManager", aiPools=pools, poolPoint="#poolPoint", startPoint="#startPoint",
             shopPoint="#counterPoint", declinePoint="#declinePoint", exitPoint="#exitPoint", player="#player",
             IsShopOpen=False),  # until the shutter is rolled up
    ])
    dialogue = obj("dialogueManager", "Dialogue Manager", components=[
        # A pace the player reads along with: a line of 40 characters in under 2 s.
        comp("DialogueManager", dialogueArea="#dialogueText", typingSpeed=0.04),
    ])
    return [manager, dialogue]


# In the order the CCTV screen steps through them.
CCTV_CAMERAS = ["cctv1", "cctv2", "cctv3"]


def cctv_cameras():
    return obj("cctvCameras", "CCTV Cameras", children=[
        # Outside over the window's left edge: the waiting customer and the street behind it.
        use("cctv_camera_street", "cctv1", "CCTV Street", pos=(-2.9, 2.9, 1.9), rot=(28, 62, 0)),
        # In the back corner: the counter and the window, from behind the player.
        use("cctv_camera", "cctv2", "CCTV Counter", pos=(2.8, 2.8, -2.8), rot=(20, -32, 0)),
        use("cctv_camera", "cctv3", "CCTV Inside", pos=(-2.85, 2.85, -2.8), rot=(30, 45, 0)),
    ])


def weather():
    # Particles leave an emitter along its forward (+Z) axis: each system is turned a quarter turn
    # so that forward points down, its box lying flat over the stand and the street. (Turning them
    # over instead sent the rain sideways; turning the parent put them nine metres under the street.)
    return obj("weather", "Weather", pos=(0, 0, 6), children=[
        obj("rain", "Rain", pos=(0, 9, 0), rot=(90, 0, 0), active=False, components=[
            # Streaks a third of a metre long: dots of a drop's size vanish at the street's distance.
            comp("ParticleSystem", looping=True, emissionRate=600, startLifetime=[0.6, 0.72],  # down to the street
                 startSpeed=[9, 11], startSize=[0.3, 0.4], startColor=[0.75, 0.8, 0.95, 0.6],
                 endColor=[0.75, 0.8, 0.95, 0.45], shape="Box", boxSize=[30, 16, 0.1],
                 simulationSpace="World", maxParticles=900, gravity=0.5, texture="textures/rain_streak.png")]),
        obj("snow", "Snow", pos=(0, 9, 0), rot=(90, 0, 0), active=False, components=[
            comp("ParticleSystem", looping=True, emissionRate=160, startLifetime=[6, 8],
                 startSpeed=[0.8, 1.4], startSize=[0.05, 0.09], startColor=[1, 1, 1, 0.9],
                 endColor=[1, 1, 1, 0.6], shape="Box", boxSize=[30, 16, 0.1], drag=0.1,
                 simulationSpace="World", maxParticles=1400, gravity=0.02)]),
    ])


def tutorial_targets():
    """Where the guided turns of the first play look: the grill's lever, the CCTV screen and the
    middle of the rolled-down shutter."""
    return obj("lookTargets", "Look Targets", children=[
        point("switchBoardTarget", "Switch Board Target", (1.78, 1.0, -2.05)),
        point("lcdTarget", "LCD Screen Target", (-2.4, 1.15, -2.35)),
        point("shopOpenTarget", "Shop Open Target", (0, 1.8, FRONT_Z + 0.1)),
        # High on the door, so that the arrow over the fridge comes down clear of the banner.
        point("fridgeDoorTarget", "Fridge Door Target", (-2.2, 1.6, -0.5)),
    ])


# ---- the first-play tutorial --------------------------------------------------------------------

# The objectives in the order their hooks fire during a first play, each with the object whose
# collider is its step, where its arrow hangs (the fridge has its own), and its voice line
# (tools/audio/voice_lines.txt).
TUTORIAL_STEPS = [
    ("fridgeDoor", None, "Open the fridge door", "tutorial_fridge"),
    ("backDoor", (0.55, 2.35, -2.45), "Close the back door", "tutorial_back_door"),
    ("lever", (1.78, 1.45, -2.05), "Switch on the grill", "tutorial_grill"),
    ("cctvTerminal", (-2.4, 1.65, -2.35), "Check the street on the CCTV screen", "tutorial_cctv"),
    ("shutterCurtain", (0, 2.62, FRONT_Z - 0.1), "Open the shop: roll up the shutter", "tutorial_shutter"),
]


def write_tutorial_objectives():
    out = OUT / "data" / "tutorial"
    out.mkdir(parents=True, exist_ok=True)
    objectives = [{"objectiveText": text, "voiceClip": f"audio/voice/{voice}.wav", "delayBeforeVoice": 0.3}
                  for _, _, text, voice in TUTORIAL_STEPS]
    (out / "objectives.json").write_text(json.dumps(objectives, indent=2) + "\n")


def tutorial():
    """The tutorial's manager with its arrows, and the zone by the player's start that turns the
    view to the first objective, the fridge door."""
    arrows = [visual(f"tutorialArrow{i}", f"Tutorial Arrow {i + 1}", "box", "arrow", pos, (0.08, 0.25, 0.08),
                     rot=(0, 45, 0), active=False)
              for i, (_, pos, _, _) in enumerate(TUTORIAL_STEPS) if pos]
    arrow_ids = [f"#tutorialArrow{i}" if pos else "#fridgeArrow" for i, (_, pos, _, _) in enumerate(TUTORIAL_STEPS)]
    manager = obj("tutorialGuide", "Tutorial Guide", components=[
        comp("AudioSource", playOnAwake=False),
        comp("InputBinding", button="SkipTutorial", keys=["Tab"]),
        comp("TutorialObjectiveManager", objectiveText="#tutorialText", tutorialPanel="#tutorialPanel",
             skipButton="#tutorialSkip", voiceSource="#tutorialGuide", objectives="data:data/tutorial/objectives.json",
             Arrow=arrow_ids,
             tutorialBoxCollider=[f"#{step}" for step, _, _, _ in TUTORIAL_STEPS]),
    ], children=arrows)
    zone = obj("startTrigger", "Start Trigger", pos=(0, 1.0, -1.3), layer="Ignore Raycast", components=[
        comp("BoxCollider", isTrigger=True, size=[1.6, 2.0, 1.6]),
        comp("PlayerTrigger", lookAtPosition="#fridgeDoorTarget", player="#player"),
    ])
    return [manager, zone]


def add_tutorial_panel(hud_object):
    """The tutorial's panel on the right, under the task panel: the objective and a button to skip
    it all."""
    panel = obj("tutorialPanel", "Tutorial Panel", active=False, components=[
        rect((1, 1), (1, 1), (-24, -280), (600, 84)), comp("Image", color=[0.08, 0.06, 0.02, 0.78], raycastTarget=False),
    ], children=[
        label("tutorialText", "Tutorial Text", "", 28, "MiddleLeft", (1.0, 0.9, 0.45, 1), components=[
            comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-170, -16],
                 anchoredPosition=[-70, 0])]),
        obj("tutorialSkip", "Skip Tutorial Button", components=[
            rect((1, 0.5), (1, 0.5), (-12, 0), (120, 56)), comp("Image", color=[0.55, 0.55, 0.58, 0.9]),
            comp("Button"),
            comp("ButtonShortcut", kitButton="SkipTutorial"),  # Tab on a desktop, where the mouse is captured
            key_hint("tutorialSkip", "Skip", size=(150, 56)),
        ], children=[label("tutorialSkipLabel", "Label", "SKIP", 24, components=[stretch()])]),
    ])
    hud_object["children"].append(panel)
    ui = next(c for c in hud_object["components"] if c["type"] == "UIManager")
    ui["fields"]["tutorialPanel"] = "#tutorialPanel"
    return hud_object


def audio_and_managers():
    clip = lambda name: f"audio/{name}.wav"
    sound = obj("soundManager", "Sound Manager", components=[
        comp("SoundManager", bgSound="#music", sfxSound="#effects", friedSound="#frying",
             mainMenuBgClip=clip("music_menu"), gameplayBgClip=clip("music_shift"),
             popUpFx=clip("pop_up"), popBackFx=clip("pop_back"), gemSound=clip("gem"),
             energySound=clip("energy"), coinsSound=clip("coins"), fridgeOpen=clip("fridge_open"),
             fridgeClose=clip("fridge_close"), friedClip=clip("fried_loop"), grillSwitch=clip("grill_switch"),
             bellRing=clip("bell"), pickClip=clip("pick"), placeClip=clip("place")),
    ], children=[
        obj("music", "Music", components=[comp("AudioSource", playOnAwake=False, loop=True, volume=0.7)]),
        obj("effects", "Effects", components=[comp("AudioSource", playOnAwake=False)]),
        obj("frying", "Frying Loop", components=[comp("AudioSource", playOnAwake=False, loop=True, volume=0.6)]),
    ])
    director = obj("gameManager", "Game Manager", components=[
        comp("GameManager", cameraSwitch=[f"#{c}/CCTV View" for c in CCTV_CAMERAS], rainyObject="#rain", snowObject="#snow",
             player="#player", playerUI="#playerUI", meatObject="#meatPortions", meatExtractor="#extractor",
             meatArrow="#meatArrow", dilverObject="#delivery", lookAtPosition="#switchBoardTarget",
             lookAtLCDScreen="#lcdTarget", lookAtShopOpenButton="#shopOpenTarget", playerTransform="#player",
             fridgeDoorCollider="#fridgeDoor", fridgeDoorArrow="#fridgeArrow"),
    ])
    guide = obj("taskGuide", "Task Guide", components=[
        comp("AudioSource", playOnAwake=False),
        comp("TaskObjectiveManager", taskText="#taskText", taskObjectivePanel="#taskPanel",
             voiceSource="#taskGuide", normalTasks="data:data/tasks/normal_tasks.json",
             tasksWithSoda="data:data/tasks/soda_tasks.json", loopTasks=True),
    ])
    return [sound, director, guide]


# Shown only while the player plays by touch: on a desktop the keys, mouse and gamepad do their work.
TOUCH_ONLY = ["#moveStick", "#lookPad", "#jumpButton", "#runButton", "#crouchButton"]


def hud():
    """Laid out for a phone held sideways (1280 x 720 to 2400 x 1080); on a desktop the touch-only
    controls are hidden and the action buttons show their keys. The banner takes the top centre and
    the ad break's medium rectangle the top left (300 x 250 dp, to 600 x 500 px at 1280 x 720), so
    everything the player reads or touches stands right of the middle, or along the bottom on the
    left: the move stick, RUN and CROUCH stay under the rectangle's lower edge."""
    def button(oid, name, text, pos, colour, method, shortcut, active=True, live=True, size=(140, 140)):
        """An action button; on a desktop the keys bound to its kit button press it too."""
        return obj(oid, name, active=active, components=[
            rect((1, 0), (0.5, 0.5), pos, size),
            comp("Image", color=list(colour)),
            comp("Button", interactable=live, onClick=[{"target": "#player", "method": method}]),
            comp("ButtonShortcut", kitButton=shortcut),
            key_hint(oid, text.capitalize()),
        ], children=[label(f"{oid}Label", "Label", text, 28, components=[stretch()])])

    return obj("hud", "HUD", components=[
        comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5),
        comp("TouchLayout", controls=TOUCH_ONLY),
        comp("UIManager", taskObjectivePanel="#taskPanel", root="#promptPanel", promptText="#promptText",
             useBtn="#useButton", CoinsCounter="#coinsText", alertText="#coinAlert",
             CoinsParticles="#player/Camera Node/Coin Particles", pickBtn="#pickButton", throwBtn="#throwButton",
             ShootBtn="#shootButton", dialoguePanel="#dialoguePanel"),
    ], children=[
        # Everything the player works with; hidden while a customer talks.
        obj("playerUI", "Player UI", components=[stretch()], children=[
            obj("crosshair", "Crosshair", components=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (8, 8)),
                                                      comp("Image", color=[1, 1, 1, 0.8], raycastTarget=False)]),
            obj("promptPanel", "Prompt Panel", active=False, components=[
                # Under the dot and to its right, clear of the medium rectangle on the left.
                rect((0.5, 0.5), (0, 1), (-30, -44), (420, 56)), comp("Image", color=[0, 0, 0, 0.55], raycastTarget=False),
            ], children=[label("promptText", "Prompt Text", "", 30, components=[stretch(12)])]),
            # The on-screen controls of the touch-input kit.
            obj("moveStick", "Move Stick", components=[
                rect((0, 0), (0.5, 0.5), (150, 105), (180, 180)), comp("Image", color=[1, 1, 1, 0.12]),
                comp("OnScreenStick", horizontalAxis="Horizontal", verticalAxis="Vertical", radius=80, knob="#moveKnob"),
            ], children=[obj("moveKnob", "Knob", components=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (80, 80)),
                                                             comp("Image", color=[1, 1, 1, 0.3], raycastTarget=False)])]),
            obj("lookPad", "Look Pad", components=[
                # Right of the medium rectangle and under the banner, so no drag lands on an advert.
                comp("RectTransform", anchorMin=[0.47, 0.3], anchorMax=[1, 0.86], sizeDelta=[0, 0]),
                comp("Image", color=[1, 1, 1, 0]),
                comp("LookPad", xAxis="Mouse X", yAxis="Mouse Y"),
            ]),
            # Not live until the aim rests on something usable.
            button("useButton", "Use Button", "USE", (-120, 150), (0.15, 0.55, 0.25, 0.85), "PlayerUseBtn", "Use",
                   live=False),
            button("pickButton", "Pick Button", "PICK", (-320, 110), (0.2, 0.4, 0.75, 0.85), "PickBtn", "Pick",
                   active=False),
            button("throwButton", "Throw Button", "THROW", (-320, 110), (0.7, 0.45, 0.1, 0.85), "ThrowBtn",
                   "Throw", active=False),
            # Held, the gun fires through the use action: the same key as the use button.
            button("shootButton", "Shoot Button", "SHOOT", (-120, 150), (0.75, 0.12, 0.1, 0.85), "PlayerUseBtn",
                   "Use", active=False),
            obj("jumpButton", "Jump Button", components=[
                rect((1, 0), (0.5, 0.5), (-480, 110), (110, 110)), comp("Image", color=[1, 1, 1, 0.25]),
                comp("TouchButton", buttonName="Jump"),
            ], children=[label("jumpLabel", "Label", "JUMP", 24, components=[stretch()])]),
            # Held keys of the kit: run and crouch while pressed.
            obj("runButton", "Run Button", components=[
                rect((0, 0), (0.5, 0.5), (320, 60), (100, 70)), comp("Image", color=[1, 1, 1, 0.2]),
                comp("TouchButton", keyName="LeftShift"),
            ], children=[label("runLabel", "Label", "RUN", 22, components=[stretch()])]),
            obj("crouchButton", "Crouch Button", components=[
                rect((0, 0), (0.5, 0.5), (320, 150), (100, 70)), comp("Image", color=[1, 1, 1, 0.2]),
                comp("TouchButton", keyName="LeftControl"),
            ], children=[label("crouchLabel", "Label", "CROUCH", 20, components=[stretch()])]),
        ]),
        obj("coins", "Coins", components=[
            rect((1, 1), (1, 1), (-24, -20), (220, 60)), comp("Image", color=[0, 0, 0, 0.5], raycastTarget=False),
        ], children=[
            obj("coinIcon", "Coin Icon", components=[rect((0, 0.5), (0, 0.5), (10, 0), (40, 40)),
                                                     comp("Image", color=[1, 1, 1, 1], sprite="textures/menu/coin.png",
                                                          raycastTarget=False)]),
            label("coinsText", "Coins Text", "0", 34, "MiddleRight", components=[
                comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-70, 0],
                     anchoredPosition=[25, 0])]),
        ]),
        label("coinAlert", "Coin Alert", "+0", 36, "MiddleRight", (0, 1, 0, 1), active=False,
              components=[rect((1, 1), (1, 1), (-28, -86), (220, 48))]),
        obj("taskPanel", "Task Panel", active=False, components=[
            rect((1, 1), (1, 1), (-24, -200), (460, 70)), comp("Image", color=[0.05, 0.05, 0.08, 0.7], raycastTarget=False),
        ], children=[label("taskText", "Task Text", "", 26, "MiddleLeft", components=[stretch(24)])]),
        dialogue_panel(),
    ])


def dialogue_panel():
    """What a customer says at the counter, typed into the text; the button shows the next line."""
    return obj("dialoguePanel", "Dialogue Panel", active=False, components=[
        rect((0.5, 0), (0.5, 0), (0, 30), (900, 160)), comp("Image", color=[0.04, 0.04, 0.06, 0.82]),
    ], children=[
        label("dialogueText", "Dialogue Text", "", 30, "UpperLeft", components=[
            comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-200, -40],
                 anchoredPosition=[-80, 0])]),
        obj("dialogueNext", "Next Button", components=[
            rect((1, 0), (1, 0), (-20, 20), (140, 70)), comp("Image", color=[0.85, 0.6, 0.15, 0.9]),
            comp("Button", onClick=[{"target": "#dialogueManager", "method": "DisplayNextDialogueLine"}]),
            comp("ButtonShortcut", kitButton="Use"),  # the use key reads on while the buttons are hidden
            key_hint("dialogueNext", "Next", size=(170, 56)),
        ], children=[label("dialogueNextLabel", "Label", "NEXT", 28, components=[stretch()])]),
    ])


def coin_particles():
    """The burst of coins seen in front of the player when coins come in; switched on by the HUD."""
    return obj("coinParticles", "Coin Particles", pos=(0, 0.2, 1.2), active=False, components=[
        comp("ParticleSystem", looping=False, duration=1.0, emissionRate=0, bursts=[{"time": 0, "count": 24}],
             startLifetime=[0.8, 1.2], startSpeed=[1.5, 2.5], startSize=[0.05, 0.07],
             startColor=[1.0, 0.82, 0.2, 1], endColor=[1.0, 0.7, 0.1, 0], gravity=1.5, shape="Sphere",
             radius=0.05, simulationSpace="World", maxParticles=32)])


def add_ad_break(hud_object):
    """The ad break in the HUD: a countdown under the coins and, when it runs out, a small panel
    offering an advert (key B) or a rewarded video (key V); the shift goes on behind it. The panel
    stands just right of the middle under the banner: clear of the medium rectangle it brings up on
    the top left, of the prompt under the dot, of the task and tutorial panels on the right and of
    the dialogue and the controls along the bottom."""
    def offer(oid, name, text, key_button, top, colour):
        return obj(oid, name, components=[
            rect((0.5, 1), (0.5, 1), (0, -top), (160, 64)), comp("Image", color=list(colour)),
            comp("Button"),
            comp("ButtonShortcut", kitButton=key_button),  # a key on a desktop, where the mouse is captured
            key_hint(oid, text.title(), size=(170, 64)),
        ], children=[label(f"{oid}Label", "Label", text, 26, components=[stretch()])])

    countdown = obj("adCountdown", "Ad Countdown", components=[
        rect((1, 1), (1, 1), (-24, -140), (270, 50)), comp("Image", color=[0, 0, 0, 0.5], raycastTarget=False),
    ], children=[
        obj("adCountdownFill", "Fill", components=[
            stretch(), comp("Image", color=[1.0, 0.62, 0.18, 0.45], type="Filled", fillMethod="Horizontal",
                            fillAmount=0, raycastTarget=False)]),
        label("adCountdownLabel", "Caption", "AD BREAK", 18, "MiddleLeft", (0.82, 0.82, 0.88, 1),
              components=[stretch(24)]),
        label("adCountdownText", "Countdown Text", "", 28, "MiddleRight", components=[stretch(24)]),
    ])
    panel = obj("adPanel", "Ad Panel", active=False, components=[
        rect((0.5, 1), (0, 1), (-30, -100), (180, 176)),
        comp("Image", color=[0.06, 0.06, 0.1, 0.85], raycastTarget=False),
        comp("ShowMediumRectangle"),
        comp("ShowRewardedAd"),
    ], children=[
        label("adPanelTitle", "Title", "AD BREAK", 20, colour=(1.0, 0.62, 0.18, 1), components=[
            rect((0.5, 1), (0.5, 1), (0, -4), (170, 28))]),
        offer("adButton", "Ad Button", "ADVERT", "AdBreakAdvert", 36, (0.22, 0.26, 0.38, 0.95)),
        offer("rewardButton", "Reward Button", "VIDEO", "AdBreakVideo", 106, (0.15, 0.55, 0.25, 0.95)),
    ])
    ad_break = obj("adBreak", "Ad Break", components=[
        stretch(),
        comp("InputBinding", button="AdBreakAdvert", keys=["B"]),
        comp("InputBinding", button="AdBreakVideo", keys=["V"]),
        comp("AdCooldownManager", adPanel="#adPanel", adButton="#adButton", rewarBtn="#rewardButton",
             cooldownFillImage="#adCountdownFill", countdownText="#adCountdownText"),
    ], children=[countdown, panel])
    hud_object["children"].append(ad_break)
    return hud_object


def find_in(objects, oid):
    for o in objects:
        found = find_child(o, oid)
        if found:
            return found
    raise KeyError(oid)


PAUSE_BUTTON = (0.12, 0.12, 0.16, 1)
PAUSE_COLUMN_X = 220


def resume_button(x):
    """Names the back key only to a player on a keyboard: a touch or a gamepad has no Esc."""
    button = screen_button("resumeButton", "Resume Button", "RESUME", (0.5, 0.5), (x, 70), (380, 84),
                           "#hud", "ResumeGame", colour=(0.15, 0.55, 0.25, 1))
    button["children"][0]["components"].append(comp("DeviceText", keyboardMouse="RESUME  (Esc)"))
    return button


def pause_screen():
    """The pause button on the player's HUD and the screen it opens: resume, restart the shift or
    leave for the main menu. The back key (Escape) opens and closes the same screen."""
    # Top right, beside the ad break's countdown: the top centre is where the banner shows, the top
    # left where the medium rectangle does.
    button = screen_button("pauseButton", "Pause Button", "II", (1, 1), (-341, -165), (84, 50), "#hud", "PauseGame",
                           colour=(0, 0, 0, 0.5), font=30)
    # The screen's title and buttons stand right of the middle, clear of the medium rectangle that
    # an open ad break keeps on the top left.
    x = PAUSE_COLUMN_X
    panel = obj("pausePanel", "Pause Panel", active=False, components=[stretch(), comp("Image", color=[0, 0, 0, 0.72])],
                children=[
                    label("pauseTitle", "Pause Title", "PAUSED", 64, components=[rect((0.5, 0.5), (0.5, 0.5), (x, 170),
                                                                                     (400, 90))]),
                    resume_button(x),
                    # Opaque, so that the prompt of what the player aimed at does not show through.
                    screen_button("restartButton", "Restart Button", "RESTART SHIFT", (0.5, 0.5), (x, -40),
                                  (380, 84), "#hud", "RestartGameLoading", colour=PAUSE_BUTTON),
                    screen_button("menuButton", "Main Menu Button", "MAIN MENU", (0.5, 0.5), (x, -150), (380, 84),
                                  "#hud", "GameLoadingMainMenu", colour=PAUSE_BUTTON),
                ])
    return button, panel


def loading_screen():
    """Covers everything (and takes every click) while a bar fills."""
    return obj("loadingPanel", "Loading Panel", active=False, components=[
        stretch(), comp("Image", color=[0.02, 0.02, 0.04, 1]),
    ], children=[
        label("loadingText", "Loading Text", "LOADING...", 40, components=[rect((0.5, 0.5), (0.5, 0.5), (0, 60),
                                                                                (600, 70))]),
        obj("loadingBarBack", "Loading Bar Back", components=[rect((0.5, 0.5), (0.5, 0.5), (0, -20), (640, 34)),
                                                              comp("Image", color=[1, 1, 1, 0.15])], children=[
            obj("loadingBar", "Loading Bar", components=[
                stretch(8), comp("Image", color=[1.0, 0.62, 0.15, 1], type="Filled", fillMethod="Horizontal",
                                 fillAmount=0)]),
        ]),
    ])


def night_vision_button():
    """Switches every camera's night vision; its lamp is lit while the camera shown sees in it (the
    button itself stays as dark as the others, so it does not read as on while the picture is not)."""
    button = screen_button("cctvNightVision", "Night Vision Button", "NIGHT VISION", (0.5, 0), (-80, 70), (260, 84),
                           "#hud", "ToggleNightVissionOrSimpleVission", shortcut="CctvNightVision",
                           hint="Night vision")
    button["components"].append(comp("NightVisionLamp", lamp="#cctvNightVisionLamp"))
    button["children"].append(obj("cctvNightVisionLamp", "Lamp", components=[
        rect((0, 0.5), (0.5, 0.5), (16, 0), (14, 14)), comp("Image", color=[0.2, 0.22, 0.2, 1], raycastTarget=False)]))
    return button


def camera_selection_screen():
    """Over the CCTV picture: the recording caption (typed in when the screen first shows) over the
    buttons along the bottom, clear of the banner and the medium rectangle. On a desktop A and D step
    through the cameras, N switches their night vision and Q leaves."""
    return obj("cameraSelection", "Camera Selection", active=False, components=[stretch()], children=[
        label("cctvCaption", "CCTV Caption", "", 30, "MiddleLeft", (1.0, 0.25, 0.2, 1), components=[
            rect((0.5, 0), (0.5, 0.5), (0, 155), (360, 50)),
            comp("TextWriter", TextElement="#cctvCaption", TextToWrite="REC  ●  SHOP CCTV", TimeToWrite=0.06),
        ]),
        screen_button("cctvPrevious", "Previous Camera Button", "<  PREV", (0.5, 0), (-330, 70), (220, 84),
                      "#hud", "Previous", shortcut="CctvPrevious", hint="Previous"),
        night_vision_button(),
        screen_button("cctvNext", "Next Camera Button", "NEXT  >", (0.5, 0), (170, 70), (220, 84), "#hud", "Next",
                      shortcut="CctvNext", hint="Next"),
        # Not the use key: the player comes back in the same frame and would use the computer again.
        screen_button("cctvExit", "Exit CCTV Button", "EXIT", (0.5, 0), (390, 70), (180, 84), "#hud",
                      "ExitCameraSelection", colour=(0.6, 0.15, 0.12, 0.92), shortcut="CctvExit", hint="Exit"),
    ])


def add_hud_screens(objects):
    hud_obj = find_in(objects, "hud")
    button, pause = pause_screen()
    find_in(objects, "playerUI")["children"].append(button)
    # The CCTV screen sits under the other panels; the loading screen covers them all.
    hud_obj["children"][:0] = [camera_selection_screen()]
    hud_obj["children"] += [pause, loading_screen()]
    ui = next(c for c in hud_obj["components"] if c["type"] == "UIManager")
    ui["fields"].update(pausePanel="#pausePanel", loadingPanel="#loadingPanel", loadingImage="#loadingBar",
                        cameraSelection="#cameraSelection")
    objects.append(obj("backKeyMenu", "Back Key Menu", components=[comp("MENU", MenuPanel="#pausePanel")]))
    objects.append(obj("cctvKeys", "CCTV Keys", components=[
        comp("InputBinding", button="CctvNext", keys=["D", "RightArrow"], gamepadButtons=["DpadRight"]),
        comp("InputBinding", button="CctvPrevious", keys=["A", "LeftArrow"], gamepadButtons=["DpadLeft"]),
        comp("InputBinding", button="CctvExit", keys=["Q", "Backspace"], gamepadButtons=["Back"]),
        comp("InputBinding", button="CctvNightVision", keys=["N"]),
    ]))


def add_cctv_terminal(objects):
    terminal = find_in(objects, "cctvTerminal")
    terminal["components"].append(comp("ComputerScreen", objectOutline="#cctvTerminal"))


def traffic_zones():
    """Passing cars heard from where the street is near: at the service window and at the back
    door. Each car plays from the street while the player stands in its zone."""
    def zone(oid, name, pos, size, car_pos):
        car = f"{oid}Car"
        # Out of the way of the aim and of the gun's shots, which trigger zones would stop.
        return obj(oid, name, pos=pos, layer="Ignore Raycast", components=[
            comp("BoxCollider", isTrigger=True, size=list(size)),
            comp("TrafficCarSound", playerTag="GameController", fadeTime=0.5, carAudio=f"#{car}"),
        ], children=[obj(car, "Car Sound", pos=car_pos, components=[
            comp("AudioSource", clip="audio/street_traffic.wav", loop=True, playOnAwake=False, volume=0,
                 spatialBlend=1, minDistance=3, maxDistance=30)])])
    return obj("traffic", "Traffic", children=[
        zone("trafficWindow", "Traffic At The Window", (0, 1, 0.9), (3.2, 2, 1.4), (0, -0.5, 9)),
        zone("trafficBackDoor", "Traffic At The Back Door", (0.6, 1, -2.4), (1.6, 2, 1.2), (0, -0.5, -5)),
    ])


def out_of_world_net():
    """Far below the ground: a player who falls out of the shop gets the shift restarted; anything
    else that falls that far is removed."""
    return obj("outOfWorld", "Out Of World", children=[
        obj("fallRestart", "Fall Restart", pos=(0, -25, 0), layer="Ignore Raycast", components=[
            comp("BoxCollider", isTrigger=True, size=[400, 2, 400]),
            comp("ColliderEvent", Tag="GameController", Event=[{"target": "#hud", "method": "RestartGameLoading"}]),
        ]),
        obj("fallDestroyer", "Fall Destroyer", pos=(0, -400, 0), layer="Ignore Raycast", components=[
            comp("BoxCollider", isTrigger=True, size=[400, 2, 400]), comp("Destroyer")]),
    ])


def add_hud_and_cctv(objects):
    add_hud_screens(objects)
    add_cctv_terminal(objects)
    objects += [traffic_zones(), out_of_world_net()]
    return objects


def scene():
    player = use("player", "player", "Player", pos=(0, 0.95, -1.3))
    return {
        "format": 1,
        "objects": [
            obj("moon", "Moon Light", rot=(40, 150, 0), components=[
                comp("Light", type="Directional", color=[0.55, 0.62, 0.9], intensity=0.35)]),
            obj("environment", "Environment", components=[
                comp("RenderSettings", ambientLight=[0.10, 0.10, 0.16], fog=True, fogColor=[0.03, 0.03, 0.06],
                     fogDensity=0.03, skybox=mat("night_sky")),
                comp("NavMeshSurface", agentRadius=0.35, agentHeight=1.8, agentMaxClimb=0.3,
                     bakedFile="navmesh/env final scene.navmesh",
                     reachablePoints=["#startPoint", "#counterPoint", "#declinePoint", "#exitPoint"]),
            ]),
            *audio_and_managers(),
            obj("inputRig", "Input Rig", components=[
                comp("InputBinding", button="Pick", keys=["F"], gamepadButtons=["Y"]),
                comp("InputBinding", button="Throw", keys=["G"], gamepadButtons=["RightShoulder"]),
            ]),
            shop_shell(),
            ingredients(),
            *board_and_delivery(),
            grill(),
            fridge(),
            *doors_and_devices(),
            street(),
            customer_points(),
            *customers_and_talk(),
            cctv_cameras(),
            weather(),
            tutorial_targets(),
            *tutorial(),
            player,
            add_ad_break(add_tutorial_panel(hud())),
        ],
    }


def main():
    write_materials()
    write_templates()
    write_tutorial_objectives()
    shift = scene()
    add_hud_and_cctv(shift["objects"])
    write_scene("env final scene", shift)
    if OUT == ASSETS:  # the bake reads the scene from the assets folder
        bake_nav_mesh("env final scene")


if __name__ == "__main__":
    main()
