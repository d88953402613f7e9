#!/usr/bin/env bash
# What regenerating the assets needs on top of the build (tools/models/regenerate.sh for the models,
# textures and scenes; tools/audio/gen-audio.sh for the voice lines and sounds). Building, testing
# and running the game need none of it.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends blender python3 python3-numpy espeak-ng
