#!/usr/bin/env bash
# Takes the ad break's screenshots (docs/screenshots/ad-break-panel.png, ad-break-rewarded-video.png)
# in a 1280x720 window from the ad break's play script, tests/play/start/ad_break.play: a run from the
# splash on its configuration, cut where the panel comes up or the video plays. Its expectations
# become waits of their full time, so the screenshot's frame is known from the script.
# Needs a display, or runs itself under xvfb-run.
#   bash tools/screenshots/take-ad-break.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"; fi
out="${1:-docs/screenshots}"
source_script=tests/play/start/ad_break.play
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shot() { # NAME, the line of the source script to cut after, and what to play after it
    local name="$1" marker="$2" tail="$3" script="$work/$1.play"
    local line; line="$(grep -n -m1 -F "$marker" "$source_script" | cut -d: -f1)"
    head -n "$line" "$source_script" | sed -E 's/^expect (".*") within ([0-9.]+).*$/wait \2/' >"$script"
    printf '%s\n' "$tail" >>"$script"
    local frames; frames="$(awk '/^(wait|run) /{t+=$2} END{printf "%d", t*60-6}' "$script")"
    build/default/app/shawarma --script "$script" --seed 1 --size 1280x720 --data-dir "$work/data-$name" \
        --online --remote-config "file://$PWD/tests/play/start/ad_break_config.json" \
        --screenshot "$out/$name.png" --screenshot-after-frames "$frames" >/dev/null 2>&1 || true
    echo "$out/$name.png"
}
shot ad-break-panel "the break came up" "run 1"
shot ad-break-rewarded-video "the video played to its end pays" "run 0.5"
