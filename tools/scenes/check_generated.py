#!/usr/bin/env python3
"""Runs every scene generator that needs nothing but Python into a scratch folder and compares
what it writes with the committed assets, so that a scene never drifts from its generator.

    python3 tools/scenes/check_generated.py

Exits 0 when every file a generator writes is committed as written, 1 otherwise (each file that
differs or is missing is named). The shift's navigation mesh needs the built bake tool and is not
part of the check; the models come from Blender and are read, not made, here.
"""

import filecmp
import os
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
ASSETS = HERE.parents[1] / "assets"

# In the order tools/models/regenerate.sh runs them.
GENERATORS = ["make_splash_scene.py", "make_main_menu.py", "make_customers.py", "make_shop_scene.py",
              "make_cave_scene.py"]


def check(generator, scratch):
    """The files of the committed assets that this generator's output does not match."""
    out = scratch / generator.removesuffix(".py")
    run = subprocess.run([sys.executable, str(HERE / generator)], env={**os.environ, "SN_GENERATED_ASSETS": str(out)},
                         capture_output=True, text=True)
    if run.returncode != 0:
        return [f"{generator} failed ({run.returncode}):\n{run.stdout}{run.stderr}"]
    written = sorted(p for p in out.rglob("*") if p.is_file())
    if not written:
        return [f"{generator} wrote nothing"]
    faults = []
    for path in written:
        relative = path.relative_to(out)
        committed = ASSETS / relative
        if not committed.is_file():
            faults.append(f"assets/{relative} is written by {generator} but not committed")
        elif not filecmp.cmp(path, committed, shallow=False):
            faults.append(f"assets/{relative} differs from what {generator} writes")
    print(f"{generator}: {len(written)} files compared", flush=True)
    return faults


def main():
    with tempfile.TemporaryDirectory() as scratch:
        faults = [f for g in GENERATORS for f in check(g, Path(scratch))]
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print("Run the generator and commit what it writes (tools/models/regenerate.sh runs them all).",
              file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
