#!/usr/bin/env bash
# Builds the fuzz targets (cmake --preset fuzz) and runs each for a short while on the files of its
# kind that the game ships. Usage: bash tools/fuzz/run-all.sh [SECONDS_EACH]   (default 30)
# Inputs that crash are kept in build/fuzz/artifacts/; new inputs found go to a scratch corpus, so
# the shipped files are only read.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}

targets=(scene_file play_script prefs gltf font nav_mesh)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"

# A preference store as the game writes it, for the store's target (when the game is built).
mkdir -p "$work/prefs-seed"
if [ -x build/default/app/shawarma ]; then
  build/default/app/shawarma --headless --frames 30 --data-dir "$work/prefs-run" >/dev/null 2>&1 || true
  cp "$work/prefs-run/prefs.sqlite" "$work/prefs-seed/" 2>/dev/null || true
fi

declare -A corpus=(
  [scene_file]=assets/scenes
  [play_script]=tests/play
  [prefs]="$work/prefs-seed"
  [gltf]=assets/models
  [font]=assets/fonts
  [nav_mesh]=assets/navmesh
)

failed=()
for t in "${targets[@]}"; do
  echo "fuzz_$t: ${seconds} s on ${corpus[$t]}"
  mkdir -p "$work/$t"
  if ! build/fuzz/tools/fuzz/fuzz_$t -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$t-" "$work/$t" "${corpus[$t]}" \
      >"$work/$t.log" 2>&1; then
    tail -n 60 "$work/$t.log"
    failed+=("fuzz_$t")
  else
    grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$work/$t.log" | tail -n 2 || true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]} (inputs in $artifacts)"
  exit 1
fi
