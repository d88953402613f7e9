"""What the scene scripts share: objects, component entries and the plain colour materials they write."""

import json
import os
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
# What the generators read (the models and tables they are built from) ...
ASSETS = ROOT / "assets"
# ... and where they write: the committed assets, or another folder named by SN_GENERATED_ASSETS
# (the check that the committed scenes are what their generators make writes there).
OUT = Path(os.environ.get("SN_GENERATED_ASSETS") or ASSETS)


def comp(kind, **fields):
    """A component entry of a scene object; `enabled` is the component's switch, the rest fields."""
    c = {"type": kind}
    if "enabled" in fields:
        c["enabled"] = fields.pop("enabled")
    if fields:
        c["fields"] = fields
    return c


def obj(oid, name=None, pos=None, rot=None, scale=None, components=(), children=(), **keys):
    """A scene object; `prefab`, `active`, `tag` and `layer` may be given as keys, nothing else."""
    o = {"id": oid}
    if name:
        o["name"] = name
    if "prefab" in keys:
        o["prefab"] = keys.pop("prefab")
    for key in ("active", "tag", "layer"):
        if key in keys:
            o[key] = keys.pop(key)
    assert not keys, keys
    if pos is not None:
        o["position"] = list(pos)
    if rot is not None:
        o["rotation"] = list(rot)
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def write_scene(name, scene):
    """Writes a scene file, assets/scenes/NAME.json, as the game reads it."""
    folder = OUT / "scenes"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / f"{name}.json").write_text(json.dumps(scene, indent=1) + "\n")
    print(f"wrote assets/scenes/{name}.json")


def write_materials(folder: Path, table):
    """One JSON material per entry of {name: (shader, colour, glossiness[, texture, repeats per
    unit])}; a textured material lays its texture on the surfaces in world space."""
    folder.mkdir(parents=True, exist_ok=True)
    for name, (shader, colour, gloss, *texture) in table.items():
        m = {"shader": shader, "colors": {"_Color": list(colour)}}
        if shader == "Standard":
            m["floats"] = {"_Glossiness": gloss}
        if texture:
            m["textures"] = {"_MainTex": f"textures/{texture[0]}.png"}
            m["floats"]["_WorldTiling"] = texture[1]
        (folder / f"{name}.json").write_text(json.dumps(m) + "\n")


# ---- UI blocks ----

def rect(anchor, pivot, pos, size):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size))


def stretch(inset=0):
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-inset, -inset])


def label(oid, name, text, size, align="MiddleCenter", colour=(1, 1, 1, 1), components=(), **keys):
    return obj(oid, name, components=[*components, comp("Text", text=text, fontSize=size, alignment=align,
                                                            color=list(colour))], **keys)


def key_hint(oid, action, size=(190, 56)):
    """On a desktop an action button shows as a hint of its key ("E  Use"), in the same place."""
    return comp("KeyHint", label=f"#{oid}Label", action=action, hintColor=[0, 0, 0, 0.55], hintSize=list(size))


def screen_button(oid, name, text, anchor, pos, size, target, method, colour=(0.12, 0.12, 0.16, 0.92),
                  shortcut=None, hint=None, font=26):
    """A button of a screen; with a shortcut its kit button's keys press it, and with a hint it
    shows as that key on a desktop."""
    comps = [rect(anchor, (0.5, 0.5), pos, size), comp("Image", color=list(colour)),
             comp("Button", onClick=[{"target": target, "method": method}])]
    if shortcut:
        comps.append(comp("ButtonShortcut", kitButton=shortcut))
    if hint:
        comps.append(key_hint(oid, hint, size))
    return obj(oid, name, components=comps, children=[label(f"{oid}Label", "Label", text, font, components=[stretch()])])
