#!/usr/bin/env bash
# Regenerates every generated visual asset, in the order they depend on each other: the models and
# their palette (Blender, headless), the surface textures, the scenes and templates, and the shift's
# navigation mesh (baked by the shop scene's generator with the nav_bake tool of build/default, or
# $SN_BUILD_DIR). The output is committed: building, testing and running the game need none of
# this. Audio has its own generator (tools/audio/gen-audio.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."

for tool in blender python3 cmake; do
  command -v "$tool" >/dev/null || { echo "regenerate: needs $tool (bash tools/install-asset-tools.sh)"; exit 1; }
done
python3 -c "import numpy" 2>/dev/null || { echo "regenerate: needs python3-numpy (bash tools/install-asset-tools.sh)"; exit 1; }

blender -b --factory-startup -P tools/models/make_shop_models.py
blender -b --factory-startup -P tools/models/make_menu_models.py
python3 tools/textures/make_textures.py
python3 tools/textures/make_menu_icons.py
# The people also write the customer templates (make_customers.py reads the models).
blender -b --factory-startup -P tools/models/make_people.py
for scene in make_splash_scene make_main_menu make_shop_scene make_cave_scene; do
  python3 "tools/scenes/$scene.py"
done
