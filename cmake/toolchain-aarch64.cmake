# Cross build for 64-bit ARM (aarch64) Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu) against a sysroot of Debian's arm64 libraries.
# tools/build-arm64.sh makes the sysroot and passes its folder as
# MOTO_ARM64_SYSROOT; by hand:
#   cmake -S . -B build-arm64 -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64.cmake \
#     -DMOTO_ARM64_SYSROOT=$HOME/.cache/motocross/arm64-sysroot
# Programs built here run on this machine through qemu-user
# (CMAKE_CROSSCOMPILING_EMULATOR), so ctest and the test discovery work.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# The toolchain file is read again for every try_compile: the sysroot comes
# from the cache the first time and from the environment after that.
if(NOT MOTO_ARM64_SYSROOT AND DEFINED ENV{MOTO_ARM64_SYSROOT})
  set(MOTO_ARM64_SYSROOT "$ENV{MOTO_ARM64_SYSROOT}")
endif()
if(NOT MOTO_ARM64_SYSROOT OR NOT EXISTS "${MOTO_ARM64_SYSROOT}/usr/include")
  message(FATAL_ERROR "MOTO_ARM64_SYSROOT must name a folder of Debian arm64 "
    "libraries (tools/build-arm64.sh makes one); got '${MOTO_ARM64_SYSROOT}'")
endif()
set(MOTO_ARM64_SYSROOT "${MOTO_ARM64_SYSROOT}" CACHE PATH "Debian arm64 sysroot" FORCE)
set(ENV{MOTO_ARM64_SYSROOT} "${MOTO_ARM64_SYSROOT}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MOTO_ARM64_SYSROOT)

set(CMAKE_SYSROOT "${MOTO_ARM64_SYSROOT}")
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# GCC contracts a * b + c into one fused multiply-add on aarch64 unless told
# not to, and a fused result is rounded once where x86-64 rounds twice: the
# fixed step would drift from the x86-64 one. CMakeLists.txt turns it off for
# the game's code; this keeps it off for anything else built with this file.
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off")
set(CMAKE_CXX_FLAGS_INIT "-ffp-contract=off")

# Libraries, headers and CMake packages only from the sysroot; programs
# (pkg-config, clang for host tools) from this machine.
set(CMAKE_FIND_ROOT_PATH "${MOTO_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the sysroot's .pc files and prefixes their paths with it.
set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR}
  "${MOTO_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${MOTO_ARM64_SYSROOT}/usr/share/pkgconfig:${MOTO_ARM64_SYSROOT}/usr/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${MOTO_ARM64_SYSROOT}")

# Bullet: "source" (default) is the one tools/build-arm64.sh compiles without
# contraction into the sysroot's /opt/moto-bullet; "debian" is Debian's arm64
# libbullet, compiled with contraction, whose races end differently from
# x86-64's.
if(NOT MOTO_ARM64_BULLET AND DEFINED ENV{MOTO_ARM64_BULLET})
  set(MOTO_ARM64_BULLET "$ENV{MOTO_ARM64_BULLET}")
endif()
if(NOT MOTO_ARM64_BULLET)
  set(MOTO_ARM64_BULLET source)
endif()
set(MOTO_ARM64_BULLET "${MOTO_ARM64_BULLET}" CACHE STRING "Bullet for aarch64: source or debian" FORCE)
set(ENV{MOTO_ARM64_BULLET} "${MOTO_ARM64_BULLET}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MOTO_ARM64_BULLET)
if(MOTO_ARM64_BULLET STREQUAL "source")
  if(NOT EXISTS "${MOTO_ARM64_SYSROOT}/opt/moto-bullet/lib/pkgconfig/bullet.pc")
    message(FATAL_ERROR "no Bullet in ${MOTO_ARM64_SYSROOT}/opt/moto-bullet: "
      "tools/build-arm64.sh builds it (or MOTO_ARM64_BULLET=debian for Debian's)")
  endif()
  set(ENV{PKG_CONFIG_LIBDIR} "${MOTO_ARM64_SYSROOT}/opt/moto-bullet/lib/pkgconfig:$ENV{PKG_CONFIG_LIBDIR}")
endif()

find_program(MOTO_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(MOTO_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${MOTO_QEMU_AARCH64};-L;${MOTO_ARM64_SYSROOT}")
endif()
