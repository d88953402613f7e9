#!/usr/bin/env bash
# Regenerates every generated visual asset, in the order they depend on each other: the models and
# their palette (Blender, headless), the surface textures, the scenes and templates, and the shift's
# navigation mesh (baked by the shop scene's generator with the nav_bake tool of build/default, or
# $SN_BUILD_DIR). The output is committed: building, testing and running the game need none of
# this. Audio has its own generator (tools/audio/gen-audio.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."

for tool in blender python3 cmake; do
  command -v "$tool" >/dev/null || { echo "regenerate: needs $tool (apt-get install blender python3 cmake)"; exit 1; }
done

blender -b --factory-startup -P tools/models/make_shop_models.py
python3 tools/textures/make_textures.py
for scene in make_splash_scene make_menu_placeholder make_customers make_shop_scene; do
  python3 "tools/scenes/$scene.py"
done
