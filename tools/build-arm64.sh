#!/usr/bin/env bash
# Cross-builds the game for 64-bit ARM (aarch64), the phones' processor, into
# build-arm64/: the game and the common, engine, physics, progress, bike and
# race test programs. tools/test-arm64.sh runs them under qemu-user. Not part of
# test.sh: the first run takes minutes.
#
# Usage: tools/build-arm64.sh [--setup | cmake --build arguments]
#   --setup  only what needs root (packages, sysroot, Bullet), then exit
#   MOTO_ARM64_JOBS  parallel compile jobs (default: every core)
#
# What it sets up, once:
#   - Debian packages of this machine: the aarch64 cross compiler, qemu-user
#     and mmdebstrap (as root it installs them; otherwise it prints the
#     apt-get line and exits 2, like tools/deps.sh);
#   - a sysroot of Debian's arm64 libraries and headers ($MOTO_ARM64_SYSROOT,
#     default ~/.cache/motocross/arm64-sysroot), unpacked by mmdebstrap
#     without installing anything on this machine: the :arm64 -dev packages of
#     multiarch would replace amd64 ones that are not Multi-Arch: same;
#   - Bullet from Debian's source package, built for aarch64 without fused
#     multiply-add into the sysroot's /opt/moto. Debian's arm64 libbullet is
#     compiled with GCC's default contraction (about 9,000 fmadd/fmsub
#     instructions) and a level 1 bot race linked with it ends 9.6 s earlier
#     than on x86-64, with one crash fewer;
# and on every run common/PortableMath.cpp as
# build-arm64/portable-math/libmoto_portable_math.a, where the linker sends
# the calls of acosf, atanf, atan2f and tanf (see
# cmake/toolchain-aarch64.cmake): aarch64's glibc rounds those differently
# from x86-64's.
#
# The sysroot is made as root (mmdebstrap writes files owned by root); the
# game's build after it runs as any user.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
sysroot=${MOTO_ARM64_SYSROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/motocross/arm64-sysroot}
mirror=${MOTO_DEBIAN_MIRROR:-http://deb.debian.org/debian}
jobs=${MOTO_ARM64_JOBS:-$(nproc)}
suite=bookworm

host_packages=(g++-aarch64-linux-gnu qemu-user-static binfmt-support mmdebstrap dpkg-dev xz-utils
  cmake ninja-build pkg-config)
# The arm64 libraries of tools/packages/*.txt, plus the C and C++ runtimes;
# not Debian's libbullet-dev (see build_bullet).
target_packages=(libc6-dev libstdc++-12-dev libopenal-dev libsodium-dev libargon2-dev libsqlite3-dev libpq-dev
  libcpp-httplib-dev libssl-dev zlib1g-dev libbrotli-dev libcurl4-openssl-dev libglm-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libsdl2-dev libpugixml-dev
  libsecret-1-dev libepoxy-dev libstb-dev libgl-dev libegl-dev libgles-dev libfreetype-dev
  libharfbuzz-dev libfribidi-dev libboost-dev)

log() { echo "build-arm64: $*" >&2; }
is_root() { [ "$(id -u)" -eq 0 ]; }
needs_root() {
  log "$1"
  log "set it up once as root (su - or sudo) with:"
  log "  MOTO_ARM64_SYSROOT=$sysroot $repo/tools/build-arm64.sh --setup"
  exit 2
}

# The cross compiler, qemu and mmdebstrap on this machine. Installing them
# removes nothing: each is a new amd64 package.
install_host_packages() {
  local missing=() p
  for p in "${host_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! is_root; then
    echo "These Debian packages are missing. Install them as root with:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 2
  fi
  log "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# A stamp of what the sysroot was made from: a changed package list or
# Bullet choice makes it again.
sysroot_stamp() { printf '%s\n' "$suite" "${target_packages[@]}" | sha256sum | cut -c1-16; }

# Debian's arm64 packages unpacked (mmdebstrap's extract variant: no
# maintainer scripts, so no emulation needed). Absolute symlinks such as
# /usr/lib/aarch64-linux-gnu/libz.so -> /lib/... would point into this
# machine's own /lib: they are made relative to the sysroot.
make_sysroot() {
  local stamp
  stamp=$(sysroot_stamp)
  [ "$(cat "$sysroot/.moto-sysroot" 2>/dev/null)" = "$stamp" ] && return 0
  is_root || needs_root "the arm64 sysroot $sysroot is missing or out of date"
  log "unpacking Debian $suite arm64 libraries into $sysroot"
  rm -rf "$sysroot.new"
  mkdir -p "$(dirname "$sysroot")"
  local include
  include=$(IFS=,; echo "${target_packages[*]}")
  mmdebstrap --quiet --variant=extract --architectures=arm64 --mode=root \
    --include="$include" "$suite" "$sysroot.new" "$mirror"
  local link target
  while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot.new$target")" "$link"
  done < <(find "$sysroot.new" -type l -lname '/*' -print0)
  echo "$stamp" >"$sysroot.new/.moto-sysroot"
  rm -rf "$sysroot"
  mv "$sysroot.new" "$sysroot"
}

# Bullet 3 from the same Debian source package that the amd64 libbullet was
# built from, as static libraries, with -ffp-contract=off in every file
# (through the toolchain file) and Debian's own build type (RelWithDebInfo,
# -O2). Only the four libraries the game links.
build_bullet() {
  local prefix=$sysroot/opt/moto
  [ -f "$prefix/lib/pkgconfig/bullet.pc" ] && return 0
  is_root || needs_root "Bullet for aarch64 is not built yet"
  local work
  work=$(mktemp -d /tmp/moto-bullet.XXXXXX)
  log "building Bullet from Debian's source package in $work"
  # apt's lists of source packages, in a folder of their own: this machine's
  # apt configuration stays as it is.
  mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
  echo "deb-src $mirror $suite main" >"$work/apt/sources.list"
  local apt=(-o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache" -o APT::Sandbox::User=root)
  apt-get "${apt[@]}" -qq update
  (cd "$work/src" && apt-get "${apt[@]}" -qq source --download-only bullet)
  # apt checked the files against the signed index; the .dsc's own signature
  # would need the Debian keyring.
  dpkg-source --no-check -x "$work"/src/bullet_*.dsc "$work/bullet" >/dev/null
  cmake -S "$work/bullet" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-aarch64.cmake" -DMOTO_ARM64_SYSROOT="$sysroot" \
    -DMOTO_ARM64_BOOTSTRAP=ON -DCMAKE_INSTALL_PREFIX=/opt/moto \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DCMAKE_POSITION_INDEPENDENT_CODE=ON >"$work/configure.log"
  cmake --build "$work/build" -j"$jobs" >"$work/build.log"
  DESTDIR=$sysroot cmake --install "$work/build" >/dev/null
  # The libraries are static: the game needs nothing of Bullet at run time.
  [ -f "$prefix/lib/pkgconfig/bullet.pc" ] || { log "Bullet's install left no bullet.pc ($work)"; exit 1; }
  rm -rf "$work"
}

# The portable float functions, compiled as the game compiles them, into a
# library the toolchain file puts at the end of every link line; made again
# whenever their source changes.
build_portable_math() {
  local lib=$1/portable-math/libmoto_portable_math.a stamp
  stamp=$(cat "$repo"/src/common/PortableMath.{h,cpp} | sha256sum | cut -c1-16)
  [ -f "$lib" ] && [ "$(cat "$lib.stamp" 2>/dev/null)" = "$stamp" ] && return 0
  mkdir -p "$(dirname "$lib")"
  aarch64-linux-gnu-g++ --sysroot="$sysroot" -std=c++20 -O2 -g -ffp-contract=off -Wall -Wextra -Werror \
    -I"$repo/src" -c "$repo/src/common/PortableMath.cpp" -o "$lib.o"
  rm -f "$lib"
  aarch64-linux-gnu-ar rcs "$lib" "$lib.o"
  echo "$stamp" >"$lib.stamp"
}

dir=$repo/build-arm64
install_host_packages
make_sysroot
build_bullet
if [ "${1:-}" = --setup ]; then
  log "set up: $sysroot"
  exit 0
fi
build_portable_math "$dir"
if [ ! -f "$dir/build.ninja" ] || [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S "$repo" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-aarch64.cmake" -DMOTO_ARM64_SYSROOT="$sysroot" \
    -DMOTO_PORTABLE_MATH_LIBRARY="$dir/portable-math/libmoto_portable_math.a" \
    -DMOTO_BUILD_TESTS=ON -DMOTO_BUILD_BENCH=OFF -DMOTO_FUZZ=OFF >/dev/null
fi
cmake --build "$dir" -j"$jobs" --target motocross common_tests engine_tests physics_tests \
  progress_tests bike_tests race_tests "$@"
log "built $dir (sysroot $sysroot)"
