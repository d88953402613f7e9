#!/usr/bin/env bash
# The layer rules: engine/ includes nothing of game/ or services/, and services/ nothing of game/.
# Prints each include that breaks one and fails if there is any.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
# check FOLDER LAYER...: FOLDER's sources include no header of the LAYERs.
check() {
  local folder=$1
  shift
  local layers
  layers=$(IFS='|'; echo "$*")
  local found
  found=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](\.\./|\./)*($layers)/" "$folder" || true)
  if [ -n "$found" ]; then
    echo "$folder/ may not include $*:"
    echo "$found"
    status=1
  fi
}

check engine game services
check services game
[ $status -eq 0 ] && echo "layers: engine/ includes neither game/ nor services/; services/ does not include game/"
exit $status
