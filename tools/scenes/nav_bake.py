"""Bakes a generated scene's navigation mesh with the nav_bake tool (tools/nav_bake), into the
file its NavMeshSurface's `bakedFile` names, so the game loads it at start instead of baking.

The tool is built from this checkout first (build/default, or $SN_BUILD_DIR): the mesh records a
fingerprint of the geometry it was baked from, and the game bakes again, with a warning, when the
two disagree.
"""

import os
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def bake_nav_mesh(scene_name):
    build = Path(os.environ.get("SN_BUILD_DIR", ROOT / "build" / "default"))
    if not (build / "CMakeCache.txt").exists():
        sys.exit(f"nav_bake: no build in {build}; run: cmake --preset default (or set SN_BUILD_DIR)")
    subprocess.run(["cmake", "--build", str(build), "--target", "nav_bake"], check=True,
                   stdout=subprocess.DEVNULL)
    tool = build / "tools" / "nav_bake" / "nav_bake"
    subprocess.run([str(tool), "--assets", str(ROOT / "assets"), "--scene", scene_name], check=True)
