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
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MOTO_ARM64_SYSROOT MOTO_ARM64_BOOTSTRAP MOTO_PORTABLE_MATH_LIBRARY)

set(CMAKE_SYSROOT "${MOTO_ARM64_SYSROOT}")
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# GCC contracts a * b + c into one fused multiply-add on aarch64 unless told
# not to, and a fused result is rounded once where x86-64 rounds twice: the
# fixed step would drift from the x86-64 one. CMakeLists.txt turns it off for
# the game's code; this keeps it off for anything else built with this file.
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off")
set(CMAKE_CXX_FLAGS_INIT "-ffp-contract=off")

# aarch64's glibc computes acosf, atanf, atan2f and tanf with fused
# multiply-add, so its results differ from x86-64's in the last bit for a few
# inputs in a thousand; over a race that is another race. Every call of them,
# in the game and in Bullet, goes to common/PortableMath.cpp instead, which
# gives x86-64's bits. tools/build-arm64.sh compiles that file into the
# library MOTO_PORTABLE_MATH_LIBRARY, which ends every link line.
if(NOT MOTO_PORTABLE_MATH_LIBRARY AND DEFINED ENV{MOTO_PORTABLE_MATH_LIBRARY})
  set(MOTO_PORTABLE_MATH_LIBRARY "$ENV{MOTO_PORTABLE_MATH_LIBRARY}")
endif()
if(NOT MOTO_ARM64_BOOTSTRAP AND NOT EXISTS "${MOTO_PORTABLE_MATH_LIBRARY}")
  message(FATAL_ERROR "MOTO_PORTABLE_MATH_LIBRARY must name the aarch64 build of "
    "src/common/PortableMath.cpp (tools/build-arm64.sh makes it); got '${MOTO_PORTABLE_MATH_LIBRARY}'")
endif()
set(MOTO_PORTABLE_MATH_LIBRARY "${MOTO_PORTABLE_MATH_LIBRARY}" CACHE FILEPATH "aarch64 PortableMath.cpp" FORCE)
set(ENV{MOTO_PORTABLE_MATH_LIBRARY} "${MOTO_PORTABLE_MATH_LIBRARY}")
if(NOT MOTO_ARM64_BOOTSTRAP)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--wrap=acosf,--wrap=atanf,--wrap=atan2f,--wrap=tanf")
  set(CMAKE_C_STANDARD_LIBRARIES_INIT "${MOTO_PORTABLE_MATH_LIBRARY}")
  set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "${MOTO_PORTABLE_MATH_LIBRARY}")
endif()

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

# Bullet is the one tools/build-arm64.sh compiles into the sysroot's
# /opt/moto without contraction. Debian's arm64 libbullet is compiled with
# it, and a level 1 bot race linked with it ends 9.6 s earlier with one
# crash fewer than on x86-64.
# MOTO_ARM64_BOOTSTRAP is set while that Bullet itself is built.
if(NOT MOTO_ARM64_BOOTSTRAP AND NOT EXISTS "${MOTO_ARM64_SYSROOT}/opt/moto/lib/pkgconfig/bullet.pc")
  message(FATAL_ERROR "no Bullet in ${MOTO_ARM64_SYSROOT}/opt/moto: tools/build-arm64.sh builds it")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${MOTO_ARM64_SYSROOT}/opt/moto/lib/pkgconfig:$ENV{PKG_CONFIG_LIBDIR}")

find_program(MOTO_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(MOTO_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${MOTO_QEMU_AARCH64};-L;${MOTO_ARM64_SYSROOT}")
endif()
