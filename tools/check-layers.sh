#!/usr/bin/env bash
# The layer rules: engine/ includes nothing of game/ or services/, and services/ nothing of game/;
# an engine module includes only the engine modules its CMakeLists.txt names as dependencies.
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

# Each engine module against the modules it declares (sn_module(eng_NAME DEPS ...), which may run
# over several lines).
for dir in engine/*/; do
  module=$(basename "$dir")
  [ -f "$dir/CMakeLists.txt" ] || continue
  declared=$(tr '\n' ' ' <"$dir/CMakeLists.txt" | grep -oE "sn_module\(eng_$module [^)]*\)" |
    grep -oE '\beng_[a-z_]+' | sed 's/^eng_//' | sort -u)
  used=$(grep -rhoE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]engine/[a-z_]+/' "$dir" |
    sed -E 's|.*engine/([a-z_]+)/$|\1|' | sort -u)
  for other in $used; do
    [ "$other" = "$module" ] && continue
    if ! grep -qx "$other" <<<"$declared"; then
      echo "engine/$module/ includes engine/$other/, which engine/$module/CMakeLists.txt does not name:"
      grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]engine/$other/" "$dir"
      status=1
    fi
  done
done
[ $status -eq 0 ] && echo "layers: engine/ includes neither game/ nor services/; services/ does not include game/;" \
  "each engine module includes only the modules it names"
exit $status
