#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# CI keeps the build free of warnings; a local build only shows them.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake --preset default -DCMAKE_COMPILE_WARNING_AS_ERROR=$werror >/dev/null
cmake --build --preset default
ctest --preset default
