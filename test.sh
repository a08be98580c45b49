#!/usr/bin/env bash
# Builds everything and runs every test. Arguments go to ctest
# (./test.sh -L engine runs one subsystem's tests). MOTO_SANITIZE=1 builds
# and tests with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh test || exit $?
tools/build.sh
dir=build
[ "${MOTO_SANITIZE:-0}" = 1 ] && dir=build-asan
# Services some tests need (a database server, a display) start here.
for setup in tools/test-setup/*.sh; do
  [ -e "$setup" ] || continue
  # shellcheck source=/dev/null
  . "$setup"
done
ctest --test-dir "$dir" --output-on-failure --timeout 600 -j"$(nproc)" "$@"
