// Inverse trigonometry and tangent that give the same bits on every
// processor: the fixed step calls them (Euler angles, joint limits, the
// track's slopes), and a race must end where it ends on any machine.
//
// The C library's acosf, atanf, atan2f and tanf are not such functions:
// glibc's aarch64 build compiles them with fused multiply-add, and phones
// run another C library. These are the float versions of fdlibm that
// glibc's x86-64 build uses, compiled here without contraction, so they
// agree with x86-64's libm bit for bit (tests/common/PortableMathTest.cpp).
// On aarch64 the linker sends every call of those four names to them
// (--wrap, see cmake/toolchain-aarch64.cmake), Bullet's included.
#pragma once

namespace moto {

float PortableAcos(float x);
float PortableAtan(float x);
float PortableAtan2(float y, float x);
// Exact for |x| < 120 radians; beyond that the C library's tanf.
float PortableTan(float x);

}  // namespace moto
