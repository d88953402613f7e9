#!/usr/bin/env bash
# Makes the game's audio clips under assets/audio/: effects and music from synth_sounds.py and the
# task guide's voice lines with espeak-ng. The output is committed; run this only to change it.
set -euo pipefail
cd "$(dirname "$0")/../.."

for tool in espeak-ng python3; do
  command -v "$tool" >/dev/null || { echo "gen-audio: needs $tool (apt-get install espeak-ng python3)"; exit 1; }
done

out=assets/audio
mkdir -p "$out/voice"
python3 tools/audio/synth_sounds.py "$out"

grep -v '^#' tools/audio/voice_lines.txt | while IFS='|' read -r name text; do
  [ -n "$name" ] || continue
  espeak-ng -v en-us+m3 -s 150 -p 40 -w "$out/voice/$name.wav" "$text"
done
echo "gen-audio: wrote $(find "$out" -name '*.wav' | wc -l) clips to $out"
