"""What the scene scripts share: objects, component entries and the plain colour materials they write."""

import json
from pathlib import Path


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
