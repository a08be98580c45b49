#!/usr/bin/env bash
# Configures (when needed) and builds incrementally into build/ (build-asan/
# with MOTO_SANITIZE=1). Usage: tools/build.sh [cmake --build arguments]
# MOTO_JOBS=N limits the parallel jobs (default: every core).
# MOTO_BUILD_TESTS=OFF (run.sh) configures without the tests and benchmarks,
# whose frameworks only test.sh installs; a later build with tests turns them
# on in the same folder, and one without never turns them off again.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
tests=${MOTO_BUILD_TESTS:-ON}
extra=()
if [ "${MOTO_SANITIZE:-0}" = 1 ]; then
  dir=build-asan
  extra+=(-DMOTO_SANITIZE=ON)
fi
configured=0
# build.ninja, not CMakeCache.txt: a configure that stopped half way (a
# missing package) leaves the cache behind but no build files.
[ -f "$dir/build.ninja" ] && [ -f "$dir/CMakeCache.txt" ] && configured=1
if [ "$configured" = 1 ] && [ "$tests" = ON ] && grep -q '^MOTO_BUILD_TESTS:BOOL=OFF' "$dir/CMakeCache.txt"; then
  configured=0
fi
if [ "$configured" = 0 ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMOTO_BUILD_TESTS="$tests" -DMOTO_BUILD_BENCH="$tests" "${extra[@]}" >/dev/null
fi
cmake --build "$dir" -j"${MOTO_JOBS:-$(nproc)}" "$@"
