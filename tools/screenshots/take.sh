#!/usr/bin/env bash
# Takes the shift's screenshots (docs/screenshots/NAME.png) in a 1280x720 window, one run of the
# game per play script NAME.play here. Needs a display, or runs itself under xvfb-run.
#   bash tools/screenshots/take.sh [OUT_DIR] [ASSETS_DIR] [SUFFIX]
# (another assets folder, such as an older checkout's, with a suffix such as -before).
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"; fi
out="${1:-docs/screenshots}"
assets=(); [ -n "${2:-}" ] && assets=(--assets "$2")
suffix="${3:-}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
for script in tools/screenshots/*.play; do
    name="$(basename "$script" .play)"
    # Near the end of the last `run` of the script (its length in frames at the 60 Hz step, less a few).
    frames="$(awk '/^(wait|run) /{t+=$2} END{printf "%d", t*60-6}' "$script")"
    build/default/app/shawarma --scene "env final scene" --script "$script" --size 1280x720 \
        --data-dir "$data/$name" --offline "${assets[@]}" \
        --screenshot "$out/$name$suffix.png" --screenshot-after-frames "$frames" >/dev/null 2>&1 || true
    echo "$out/$name$suffix.png"
done
