#!/usr/bin/env bash
# Configures (once) and builds incrementally into build/ (build-asan/ with
# MOTO_SANITIZE=1). Usage: tools/build.sh [cmake --build arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
extra=()
if [ "${MOTO_SANITIZE:-0}" = 1 ]; then
  dir=build-asan
  extra+=(-DMOTO_SANITIZE=ON)
fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
fi
cmake --build "$dir" -j"$(nproc)" "$@"
