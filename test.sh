#!/usr/bin/env bash
# Builds everything and runs every test. Arguments go to ctest
# (./test.sh -L engine runs one subsystem's tests). MOTO_SANITIZE=1 builds
# and tests with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh test || exit $?
tools/build.sh
dir=build
if [ "${MOTO_SANITIZE:-0}" = 1 ]; then
  dir=build-asan
  # Stop at the first error so it fails its test; leaks inside system
  # libraries (and only those) are listed in tools/lsan.supp.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}
fi
# Services some tests need (a database server, a display) start here.
for setup in tools/test-setup/*.sh; do
  [ -e "$setup" ] || continue
  # shellcheck source=/dev/null
  . "$setup"
done
ctest --test-dir "$dir" --output-on-failure --timeout 600 -j"${MOTO_JOBS:-$(nproc)}" "$@"
