#!/usr/bin/env bash
# Runs the aarch64 build under qemu-user: the common, engine, physics,
# progress, bike and race tests, then one headless bot race of level 1 whose report
# must equal the x86-64 build's bit for bit (every field but "seconds", the
# wall-clock time of the run). Replays and verified records re-run the fixed
# step, so a phone must end a race exactly where a desktop does. Not part of
# test.sh: it takes minutes.
#
# Usage: tools/test-arm64.sh [ctest arguments]
#   MOTO_ARM64_LEVELS="1 2 3"  the levels raced on both builds (default 1)
#   MOTO_ARM64_JOBS=N          parallel jobs of the build and of ctest
#
# It builds first (tools/build-arm64.sh and, for the x86-64 report,
# tools/build.sh). Tests that start the game as a child process need the
# kernel to run aarch64 programs through qemu (binfmt_misc): as root this
# script turns that on; otherwise those tests are left out with a note.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
sysroot=${MOTO_ARM64_SYSROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/motocross/arm64-sysroot}
export MOTO_ARM64_SYSROOT=$sysroot
dir=build-arm64
levels=${MOTO_ARM64_LEVELS:-1}
jobs=${MOTO_ARM64_JOBS:-$(nproc)}
log() { echo "test-arm64: $*" >&2; }
started=$(date +%s)

tools/build-arm64.sh
tools/deps.sh run || exit $?
MOTO_BUILD_TESTS=${MOTO_BUILD_TESTS:-OFF} tools/build.sh --target motocross >/dev/null

# qemu finds the aarch64 loader and libraries in the sysroot, whether it is
# started by ctest (CMAKE_CROSSCOMPILING_EMULATOR) or by the kernel.
export QEMU_LD_PREFIX=$sysroot
export ALSOFT_DRIVERS=null
# A temporary folder of our own: some tests use fixed names under it, and
# other builds on this machine run the same tests at the same time.
TMPDIR=$(mktemp -d /tmp/test-arm64.XXXXXX)
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

binfmt_ready() {
  [ "$(head -n1 /proc/sys/fs/binfmt_misc/qemu-aarch64 2>/dev/null)" = enabled ]
}
if ! binfmt_ready && [ "$(id -u)" -eq 0 ]; then
  # binfmt-support's own registration, which a container without systemd
  # never ran.
  [ -f /proc/sys/fs/binfmt_misc/register ] ||
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null || true
  if [ -f /proc/sys/fs/binfmt_misc/register ]; then
    update-binfmts --import qemu-aarch64 >/dev/null 2>&1 || true
    update-binfmts --enable qemu-aarch64 >/dev/null 2>&1 || true
  fi
fi
exclude=()
if ! binfmt_ready; then
  # These start build-arm64/motocross through the shell, which only the
  # kernel's binfmt_misc hands to qemu.
  log "aarch64 programs do not run here without qemu in front (no binfmt_misc):"
  log "leaving out the tests that start the game as a child process"
  exclude=(-E 'BotRace|PrintSave')
fi

# 1. The tests, under qemu. Each case is one qemu process; a case is slower
# than natively (about ten times), so the timeout is longer than test.sh's.
ctest_started=$(date +%s)
ctest --test-dir "$dir" --output-on-failure --timeout 1200 -j"$jobs" \
  -L '^(common|engine|physics|progress|bike|race)$' "${exclude[@]}" "$@"
ctest_seconds=$(($(date +%s) - ctest_started))

# 2. The bot races, on both builds. nlohmann::json writes its keys in order
# and every number in its shortest exact form, so equal text is equal bits.
without_seconds() { sed -E 's/,?"seconds":[^,}]*//'; }
failed=0
race_seconds=0
for level in $levels; do
  args=(--headless --race "$level" --bot --report - --data-dir)
  x86_data=$(mktemp -d) arm_data=$(mktemp -d)
  x86=$(build/motocross "${args[@]}" "$x86_data" 2>/dev/null | without_seconds)
  race_started=$(date +%s)
  arm=$(qemu-aarch64-static -L "$sysroot" "$dir/motocross" "${args[@]}" "$arm_data" 2>/dev/null | without_seconds)
  race_seconds=$((race_seconds + $(date +%s) - race_started))
  rm -rf "$x86_data" "$arm_data"
  echo "level $level x86-64:  $x86"
  echo "level $level aarch64: $arm"
  if [ -z "$x86" ] || [ "$x86" != "$arm" ]; then
    log "level $level: the aarch64 race report differs from the x86-64 one"
    failed=1
  fi
done

log "ctest ${ctest_seconds} s, aarch64 races ${race_seconds} s, all $(($(date +%s) - started)) s"
[ "$failed" = 0 ] && log "the aarch64 bot race reports equal the x86-64 ones"
exit "$failed"
