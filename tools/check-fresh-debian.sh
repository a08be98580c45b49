#!/usr/bin/env bash
# Proves the two commands work on a new player's machine: a minimal Debian 12
# system with no compiler and no CMake. It takes a minute and more (every
# package comes from the mirror, the game is built twice), so test.sh never
# runs it: run it by hand, as root, after adding packages to tools/packages/.
#
# Usage: tools/check-fresh-debian.sh [--reuse]
#   MOTO_DEBROOT  the base root (default /work/debroot): made once with
#                 `debootstrap --variant=minbase bookworm` and kept untouched
#                 for the next check.
#   --reuse       start from the packages the previous check left in
#                 $MOTO_DEBROOT-check instead of a fresh copy of the base:
#                 quicker, but it only proves the packages added since.
#
# In a copy of the base root ($MOTO_DEBROOT-check), with this working tree
# (tracked and untracked files, no build folders) copied in fresh:
#   1. as root: ./run.sh --headless --seconds 3 installs, builds and plays,
#      the log showing scene "start" and then "menu1" loaded; ./test.sh passes;
#   2. as the unprivileged user "player", with ninja-build removed: ./run.sh
#      prints the apt-get command and exits 2; that command, run as root,
#      installs the package and ./run.sh then builds and plays as the user.
# As in any chroot, a policy-rc.d keeps packages from starting their daemons
# there; servers the tests start are ended before the mounts go. Exits 0 when
# every step passed; the logs stay in /tmp/check-fresh-debian.*.
set -euo pipefail

reuse=0
for arg in "$@"; do
  case "$arg" in
    --reuse) reuse=1 ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "check-fresh-debian: unknown argument '$arg' (try --help)" >&2; exit 2 ;;
  esac
done
[ "$(id -u)" -eq 0 ] || { echo "check-fresh-debian: must run as root (debootstrap, chroot)" >&2; exit 2; }

repo=$(cd "$(dirname "$0")/.." && pwd)
base=${MOTO_DEBROOT:-/work/debroot}
root=$base-check
mirror=http://deb.debian.org/debian
logs=$(mktemp -d /tmp/check-fresh-debian.XXXXXX)
path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
timings=()
failed=0

log() { echo "== $*" >&2; }
fail() { echo "FAIL: $*" >&2; failed=1; }

# Runs one phase and remembers how long it took. set -e does not reach into
# the phase (it runs under ||), so each phase checks its own steps.
timed() {
  local name=$1 start end
  shift
  start=$(date +%s.%N)
  local rc=0
  "$@" || rc=$?
  end=$(date +%s.%N)
  timings+=("$(printf '%-52s %6.1f s%s' "$name" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" "$([ "$rc" -eq 0 ] || echo '  (failed)')")")
  return $rc
}

mounts_under() { awk -v p="$1/" 'index($2, p) == 1 { print $2 }' /proc/mounts | sort -r; }

# Ends what the checks left running inside the root (servers a test-setup
# script started), so that its mounts can go.
stop_root_processes() {
  local dir real
  real=$(readlink -f "$root")
  for dir in /proc/[0-9]*; do
    [ "$(readlink "$dir/root" 2>/dev/null)" = "$real" ] || continue
    kill "${dir#/proc/}" 2>/dev/null || true
  done
  sleep 1
  for dir in /proc/[0-9]*; do
    [ "$(readlink "$dir/root" 2>/dev/null)" = "$real" ] || continue
    kill -9 "${dir#/proc/}" 2>/dev/null || true
  done
}

unmount_root() {
  [ -d "$root" ] || return 0
  stop_root_processes
  local m
  for m in $(mounts_under "$(readlink -f "$root")"); do
    umount "$m" || umount -l "$m"
  done
}
trap unmount_root EXIT

make_base() {
  [ -x "$base/usr/bin/apt-get" ] && return 0
  if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap || return 1
  fi
  rm -rf --one-file-system "$base.partial" || return 1
  debootstrap --variant=minbase bookworm "$base.partial" "$mirror" >"$logs/debootstrap.log" 2>&1 || {
    tail -20 "$logs/debootstrap.log" >&2
    return 1
  }
  # The sources a freshly installed Debian 12 has.
  cat >"$base.partial/etc/apt/sources.list" <<EOF || return 1
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
  mv "$base.partial" "$base"
}

make_root() {
  if [ "$reuse" -eq 1 ] && [ -x "$root/usr/bin/apt-get" ]; then
    return 0
  fi
  if [ -n "$(mounts_under "$(readlink -f "$root" 2>/dev/null || echo "$root")")" ]; then
    echo "check-fresh-debian: $root still has mounts; not removing it" >&2
    return 1
  fi
  rm -rf --one-file-system "$root" &&
    cp -a "$base" "$root" &&
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d" &&
    chmod +x "$root/usr/sbin/policy-rc.d" &&
    chroot "$root" useradd --create-home --shell /bin/bash player
}

mount_root() {
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc"
  mount --bind /sys "$root/sys"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  if mountpoint -q /dev/shm; then mount --bind /dev/shm "$root/dev/shm"; fi
}

# Copies the working tree's files (tracked and untracked, not ignored) to $1.
copy_tree() {
  local dest=$root$1 owner=$2
  rm -rf --one-file-system "$dest"
  mkdir -p "$dest"
  (cd "$repo" && git ls-files -z -co --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -C "$dest" -xf -
  chroot "$root" chown -R "$owner:$owner" "$1"
}

as_root() { chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash PATH=$path TERM=dumb "$@"; }
as_player() {
  chroot --userspec=player:player "$root" /usr/bin/env -i HOME=/home/player USER=player LOGNAME=player \
    SHELL=/bin/bash PATH=/usr/local/bin:/usr/bin:/bin TERM=dumb "$@"
}

# $1: game log. The start scene must load, then the first menu.
check_scenes() {
  local start menu
  start=$(grep -n 'scene "start" loaded' "$1" | head -1 | cut -d: -f1)
  menu=$(grep -n 'scene "menu1" loaded' "$1" | head -1 | cut -d: -f1)
  [ -n "$start" ] && [ -n "$menu" ] && [ "$start" -lt "$menu" ]
}

# $1: who (as_root/as_player), $2: tree in the root, $3: log name.
play() {
  local rc=0
  "$1" bash -c "cd $2 && ./run.sh --headless --seconds 3 --data-dir /tmp/d-$3" >"$logs/$3.log" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    tail -30 "$logs/$3.log" >&2
    fail "$3: ./run.sh exited $rc (log $logs/$3.log)"
    return 1
  fi
  check_scenes "$logs/$3.log" || { fail "$3: log lacks scene \"start\" then \"menu1\" loaded ($logs/$3.log)"; return 1; }
}

run_tests() {
  local rc=0
  as_root bash -c "cd /root/motocross && ./test.sh" >"$logs/test-root.log" 2>&1 || rc=$?
  tail -3 "$logs/test-root.log" >&2
  [ "$rc" -eq 0 ] || { tail -40 "$logs/test-root.log" >&2; fail "root: ./test.sh exited $rc (log $logs/test-root.log)"; return 1; }
}

remove_ninja() { as_root bash -c 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq ninja-build' >"$logs/remove.log" 2>&1; }

# As the user with ninja-build missing: the exact command, exit 2, no build.
player_missing() {
  local rc=0
  as_player bash -c "cd /home/player/motocross && ./run.sh --headless --seconds 3 --data-dir /tmp/d" \
    >"$logs/player-missing.log" 2>&1 || rc=$?
  cat "$logs/player-missing.log" >&2
  [ "$rc" -eq 2 ] || { fail "player: ./run.sh exited $rc with ninja-build missing, not 2"; return 1; }
  [ ! -e "$root/home/player/motocross/build" ] || { fail "player: run.sh built although packages were missing"; return 1; }
  install_cmd=$(grep -E '^ +(sudo )?apt-get .*install .*ninja-build' "$logs/player-missing.log" | head -1 |
    sed -E 's/^ +//; s/(^|&& )sudo /\1/g')
  [ -n "$install_cmd" ] || { fail "player: no 'apt-get install ... ninja-build' line printed"; return 1; }
  as_root bash -c "export DEBIAN_FRONTEND=noninteractive; $install_cmd" >"$logs/reinstall.log" 2>&1 ||
    { tail -20 "$logs/reinstall.log" >&2; fail "the printed command failed: $install_cmd"; return 1; }
}

log "logs in $logs"
total_start=$(date +%s.%N)
log "base root $base"
timed "debootstrap (skipped if $base exists)" make_base
log "check root $root"
timed "copy base root" make_root
mount_root
copy_tree /root/motocross root
copy_tree /home/player/motocross player
log "root: ./run.sh (installs packages, builds, plays 3 s)"
timed "root: ./run.sh (install + build + play)" play as_root /root/motocross root || true
log "root: ./test.sh"
timed "root: ./test.sh (test packages + build + ctest)" run_tests || true
log "player: ./run.sh with ninja-build removed"
if remove_ninja; then
  timed "player: ./run.sh missing a package" player_missing || true
  log "player: ./run.sh after '$install_cmd' as root"
  timed "player: ./run.sh (build + play)" play as_player /home/player/motocross player || true
else
  fail "apt-get remove ninja-build failed ($logs/remove.log)"
fi
total_end=$(date +%s.%N)
timings+=("$(printf '%-52s %6.1f s' total "$(awk -v a="$total_start" -v b="$total_end" 'BEGIN { print b - a }')")")

printf '%s\n' "${timings[@]}" >&2
if [ $failed -eq 0 ]; then
  echo "check-fresh-debian: all steps passed" >&2
else
  echo "check-fresh-debian: FAILED (logs in $logs)" >&2
fi
exit $failed
