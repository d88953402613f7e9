#!/usr/bin/env python3
"""Writes "MainMenu" (build index 1), a stand-in for the main menu until it is built: it says so
and has one button that starts the shift.

Output (committed): assets/scenes/MainMenu.json. Run: python3 tools/scenes/make_menu_placeholder.py
"""

import json
from pathlib import Path

from make_shop_scene import label, rect, stretch
from scene_blocks import comp, obj

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"

NIGHT = [0.04, 0.04, 0.08, 1]


def scene():
    return {
        "format": 1,
        "objects": [
            obj("camera", "Main Camera", tag="MainCamera", components=[
                comp("Camera", clearFlags="SolidColor", backgroundColor=NIGHT)]),
            obj("menu", "Main Menu", components=[
                comp("MenuPlaceholder"),
                comp("ShowBannerAdmob"),  # both banners at the top centre
                comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5),
            ], children=[
                label("menuTitle", "Title", "SHAWARMA NIGHT", 72, colour=(1.0, 0.62, 0.18, 1), components=[
                    rect((0.5, 0.5), (0.5, 0.5), (0, 170), (1100, 100))]),
                label("menuNote", "Note", "The main menu is not built yet: this screen stands in for it.", 30,
                      colour=(0.82, 0.82, 0.88, 1), components=[rect((0.5, 0.5), (0.5, 0.5), (0, 70), (1100, 50))]),
                obj("startShift", "Start Shift Button", components=[
                    rect((0.5, 0.5), (0.5, 0.5), (0, -60), (360, 90)),
                    comp("Image", color=[0.15, 0.55, 0.25, 1]),
                    comp("Button", onClick=[{"target": "#menu", "method": "StartShift"}]),
                ], children=[label("startShiftLabel", "Label", "Start the shift", 34, components=[stretch()])]),
            ]),
        ],
    }


def main():
    (ASSETS / "scenes" / "MainMenu.json").write_text(json.dumps(scene(), indent=1) + "\n")
    print("wrote assets/scenes/MainMenu.json")


if __name__ == "__main__":
    main()
