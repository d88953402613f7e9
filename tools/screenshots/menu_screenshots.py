#!/usr/bin/env python3
"""Takes the pictures of the main menu's screens in docs/screenshots/menu-*.png.

Each picture is one windowed run of the built game on an empty data folder, from the splash
(consent already given) with the test adverts on, driven by a play script to the screen it shows;
the game saves the frame at the script's end. Without a display it runs itself under xvfb-run.

    python3 tools/screenshots/menu_screenshots.py [--build build/default] [--only NAME,...]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "docs" / "screenshots"
CONFIG = Path(__file__).resolve().parent / "menu_config.json"

# The menu is up 7 s after the first frame of a start with consent given.
START = """play-script 2
pref int ConsentAd 1
pref int TutorialCompleted 1
pref int Cash_Key 1250
pref int FirstSelection 1
pref int DailyRewardPanel {daily}
at 7.5 log "the menu is up"
"""
BAR = "wait 5.4\n"  # a loading bar, and a little more

TO_CHARACTERS = 'click "Play Button"\n' + BAR
TO_TOOLS = TO_CHARACTERS + 'click "Character Shop Forward Button"\n' + BAR
TO_MODE = TO_TOOLS + 'click "Tool Shop Forward Button"\n' + BAR
TO_PANEL = TO_MODE + 'click "Stand Mode Button"\n' + BAR
TO_WEATHER = TO_PANEL + "".join(f'click "Panel {n} Next Button"\n' + BAR for n in range(1, 5))
TO_DAY = TO_WEATHER + 'click "Rain Button"\n' + BAR

# name: (size, daily panel dismissed, the script after the menu is up)
SHOTS = {
    "main": ("1280x720", 1, "wait 1\n"),
    "main-2400x1080": ("2400x1080", 1, "wait 1\n"),
    "daily-reward": ("1280x720", 0, "wait 1\n"),
    "daily-reward-claimed": ("1280x720", 0, 'click "Day 1 Button"\nwait 1\n'),
    "settings": ("1280x720", 1, 'click "Settings Button"\nwait 0.5\n'),
    "rate-us": ("1280x720", 1, 'click "Rate Us Button"\nwait 0.3\nclick "Star 4"\nwait 0.5\n'),
    "character-shop": ("1280x720", 1, TO_CHARACTERS + 'click "Next Character Button"\nwait 1.5\n'),
    "character-shop-2400x1080": ("2400x1080", 1, TO_CHARACTERS + 'click "Next Character Button"\nwait 1.5\n'),
    "tool-shop": ("1280x720", 1, TO_TOOLS + 'click "Next Tool Button"\nwait 0.3\nclick "Next Tool Button"\nwait 1.5\n'),
    "mode": ("1280x720", 1, TO_MODE + "wait 0.5\n"),
    "extra-panel": ("1280x720", 1, TO_PANEL + "wait 0.5\n"),
    "weather": ("1280x720", 1, TO_WEATHER + "wait 0.5\n"),
    "day": ("1280x720", 1, TO_DAY + "wait 0.5\n"),
    "loading": ("1280x720", 1, TO_DAY + 'click "Night 1 Button"\nwait 1.5\n'),
}


def script_seconds(text):
    """The script time at its end: the last `at` plus the waits after it."""
    seconds = 0.0
    for line in text.splitlines():
        words = line.split()
        if words[:1] == ["at"]:
            seconds = float(words[1])
        elif words[:1] == ["wait"]:
            seconds += float(words[1])
    return seconds


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", type=Path, default=ROOT / "build" / "default")
    parser.add_argument("--only", default="")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 2400x1080x24", sys.executable, *sys.argv])
    game = args.build / "app" / "shawarma"
    wanted = [n for n in args.only.split(",") if n] or list(SHOTS)
    failed = []
    with tempfile.TemporaryDirectory() as work:
        for name in wanted:
            size, daily, steps = SHOTS[name]
            text = START.format(daily=daily) + steps
            shot_at = script_seconds(text)
            text += "run 1\n"  # the game stays up past the picture
            script = Path(work) / f"{name}.play"
            script.write_text(text)
            shot = OUT / f"menu-{name}.png"
            command = [str(game), "--assets", str(ROOT / "assets"), "--data-dir", str(Path(work) / name),
                       "--script", str(script), "--seed", "1", "--size", size, "--online",
                       "--remote-config", f"file://{CONFIG}", "--screenshot", str(shot),
                       "--screenshot-after-seconds", f"{shot_at:.2f}"]
            done = subprocess.run(command, capture_output=True, text=True)
            ok = done.returncode == 0 and shot.exists()
            print(f"{'wrote' if ok else 'FAILED'} {shot.relative_to(ROOT)}")
            if not ok:
                failed.append(name)
                print(done.stdout[-2000:], done.stderr[-2000:], sep="\n")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
