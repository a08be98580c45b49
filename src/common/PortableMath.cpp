// The float functions of fdlibm (Sun Microsystems), as glibc carries them:
//
//   Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//   Developed at SunPro, a Sun Microsystems, Inc. business.
//   Permission to use, copy, modify, and distribute this
//   software is freely granted, provided that this notice
//   is preserved.
//
// Conversion to float by Ian Lance Taylor, Cygnus Support. Every operation
// is kept in its order: the point is the same rounding as x86-64's libm,
// which only holds while nothing here is contracted (-ffp-contract=off).
#include "common/PortableMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace moto {

namespace {

std::int32_t Bits(float x) {
  std::int32_t i;
  std::memcpy(&i, &x, sizeof i);
  return i;
}

float FromBits(std::int32_t i) {
  float x;
  std::memcpy(&x, &i, sizeof x);
  return x;
}

// ---- atan ------------------------------------------------------------------

constexpr float kAtanHi[] = {4.6364760399e-01f, 7.8539812565e-01f, 9.8279368877e-01f, 1.5707962513e+00f};
constexpr float kAtanLo[] = {5.0121582440e-09f, 3.7748947079e-08f, 3.4473217170e-08f, 7.5497894159e-08f};
constexpr float kAtanT[] = {3.3333334327e-01f, -2.0000000298e-01f, 1.4285714924e-01f, -1.1111110449e-01f,
                            9.0908870101e-02f, -7.6918758452e-02f, 6.6610731184e-02f, -5.8335702866e-02f,
                            4.9768779427e-02f, -3.6531571299e-02f, 1.6285819933e-02f};

// ---- tan -------------------------------------------------------------------

constexpr float kPio4 = 7.8539812565e-01f;
constexpr float kPio4Lo = 3.7748947079e-08f;
constexpr float kTanT[] = {3.3333334327e-01f, 1.3333334029e-01f, 5.3968254477e-02f, 2.1869488060e-02f,
                           8.8632395491e-03f, 3.5920790397e-03f, 1.4562094584e-03f, 5.8804126456e-04f,
                           2.4646313977e-04f, 7.8179444245e-05f, 7.1407252108e-05f, -1.8558637748e-05f,
                           2.5907305826e-05f};

// tan(x + y) on [-pi/4, pi/4] (y the low part of a reduced argument); iy is
// 1 for tan and -1 for -1/tan.
float KernelTan(float x, float y, int iy) {
  const std::int32_t hx = Bits(x);
  const std::int32_t ix = hx & 0x7fffffff;
  if (ix < 0x39000000) {  // |x| < 2^-13
    if (static_cast<int>(x) == 0) {
      if ((ix | (iy + 1)) == 0) return 1.0f / std::fabs(x);
      if (iy == 1) return x;
      return -1.0f / x;
    }
  }
  if (ix >= 0x3f2ca140) {  // |x| >= 0.6744
    if (hx < 0) {
      x = -x;
      y = -y;
    }
    const float z = kPio4 - x;
    const float w = kPio4Lo - y;
    x = z + w;
    y = 0.0f;
    if (std::fabs(x) < 0x1p-13f) return static_cast<float>(1 - ((hx >> 30) & 2)) * iy * (1.0f - 2 * iy * x);
  }
  const float z = x * x;
  float w = z * z;
  // x^5 * (T1 + x^2 T2 + ...) split into odd and even powers of x^4.
  float r = kTanT[1] + w * (kTanT[3] + w * (kTanT[5] + w * (kTanT[7] + w * (kTanT[9] + w * kTanT[11]))));
  float v =
      z * (kTanT[2] + w * (kTanT[4] + w * (kTanT[6] + w * (kTanT[8] + w * (kTanT[10] + w * kTanT[12])))));
  float s = z * x;
  r = y + z * (s * (r + v) + y);
  r += kTanT[0] * s;
  w = x + r;
  if (ix >= 0x3f2ca140) {
    v = static_cast<float>(iy);
    return static_cast<float>(1 - ((hx >> 30) & 2)) * (v - 2.0f * (x - (w * w / (w + v) - r)));
  }
  if (iy == 1) return w;
  // -1/(x + r), accurately.
  float zz = FromBits(Bits(w) & static_cast<std::int32_t>(0xfffff000));
  v = r - (zz - x);
  const float a = -1.0f / w;
  const float t = FromBits(Bits(a) & static_cast<std::int32_t>(0xfffff000));
  s = 1.0f + t * zz;
  return t + a * (s + t * v);
}

}  // namespace

float PortableAtan(float x) {
  const std::int32_t hx = Bits(x);
  const std::int32_t ix = hx & 0x7fffffff;
  int id;
  if (ix >= 0x4c000000) {               // |x| >= 2^25
    if (ix > 0x7f800000) return x + x;  // NaN
    return hx > 0 ? kAtanHi[3] + kAtanLo[3] : -kAtanHi[3] - kAtanLo[3];
  }
  if (ix < 0x3ee00000) {            // |x| < 0.4375
    if (ix < 0x31000000) return x;  // |x| < 2^-29
    id = -1;
  } else {
    x = std::fabs(x);
    if (ix < 0x3f980000) {    // |x| < 1.1875
      if (ix < 0x3f300000) {  // 7/16 <= |x| < 11/16
        id = 0;
        x = (2.0f * x - 1.0f) / (2.0f + x);
      } else {  // 11/16 <= |x| < 19/16
        id = 1;
        x = (x - 1.0f) / (x + 1.0f);
      }
    } else if (ix < 0x401c0000) {  // |x| < 2.4375
      id = 2;
      x = (x - 1.5f) / (1.0f + 1.5f * x);
    } else {  // 2.4375 <= |x| < 2^25
      id = 3;
      x = -1.0f / x;
    }
  }
  const float z = x * x;
  const float w = z * z;
  // The sum of aT[i] z^(i+1) split into odd and even polynomials of w.
  const float s1 =
      z *
      (kAtanT[0] + w * (kAtanT[2] + w * (kAtanT[4] + w * (kAtanT[6] + w * (kAtanT[8] + w * kAtanT[10])))));
  const float s2 = w * (kAtanT[1] + w * (kAtanT[3] + w * (kAtanT[5] + w * (kAtanT[7] + w * kAtanT[9]))));
  if (id < 0) return x - x * (s1 + s2);
  const float r = kAtanHi[id] - ((x * (s1 + s2) - kAtanLo[id]) - x);
  return hx < 0 ? -r : r;
}

float PortableAtan2(float y, float x) {
  constexpr float kTiny = 1.0e-30f;
  constexpr float kPiO4 = 7.8539818525e-01f;
  constexpr float kPiO2 = 1.5707963705e+00f;
  constexpr float kPi = 3.1415927410e+00f;
  constexpr float kPiLo = -8.7422776573e-08f;
  const std::int32_t hx = Bits(x), ix = hx & 0x7fffffff;
  const std::int32_t hy = Bits(y), iy = hy & 0x7fffffff;
  if (ix > 0x7f800000 || iy > 0x7f800000) return x + y;  // NaN
  if (hx == 0x3f800000) return PortableAtan(y);          // x = 1
  const int m = ((hy >> 31) & 1) | ((hx >> 30) & 2);     // 2 * sign(x) + sign(y)
  if (iy == 0) {
    switch (m) {
      case 0:
      case 1:
        return y;
      case 2:
        return kPi + kTiny;
      default:
        return -kPi - kTiny;
    }
  }
  if (ix == 0) return hy < 0 ? -kPiO2 - kTiny : kPiO2 + kTiny;
  if (ix == 0x7f800000) {
    if (iy == 0x7f800000) {
      switch (m) {
        case 0:
          return kPiO4 + kTiny;
        case 1:
          return -kPiO4 - kTiny;
        case 2:
          return 3.0f * kPiO4 + kTiny;
        default:
          return -3.0f * kPiO4 - kTiny;
      }
    }
    switch (m) {
      case 0:
        return 0.0f;
      case 1:
        return -0.0f;
      case 2:
        return kPi + kTiny;
      default:
        return -kPi - kTiny;
    }
  }
  if (iy == 0x7f800000) return hy < 0 ? -kPiO2 - kTiny : kPiO2 + kTiny;
  const std::int32_t k = (iy - ix) >> 23;
  float z;
  if (k > 60)
    z = kPiO2 + 0.5f * kPiLo;  // |y/x| > 2^60
  else if (hx < 0 && k < -60)
    z = 0.0f;  // |y|/x < -2^60
  else
    z = PortableAtan(std::fabs(y / x));
  switch (m) {
    case 0:
      return z;
    case 1:
      return FromBits(Bits(z) ^ static_cast<std::int32_t>(0x80000000));
    case 2:
      return kPi - (z - kPiLo);
    default:
      return (z - kPiLo) - kPi;
  }
}

float PortableAcos(float x) {
  constexpr float kPi = 3.1415925026e+00f;
  constexpr float kPio2Hi = 1.5707962513e+00f;
  constexpr float kPio2Lo = 7.5497894159e-08f;
  constexpr float pS0 = 1.6666667163e-01f, pS1 = -3.2556581497e-01f, pS2 = 2.0121252537e-01f,
                  pS3 = -4.0055535734e-02f, pS4 = 7.9153501429e-04f, pS5 = 3.4793309169e-05f;
  constexpr float qS1 = -2.4033949375e+00f, qS2 = 2.0209457874e+00f, qS3 = -6.8828397989e-01f,
                  qS4 = 7.7038154006e-02f;
  const std::int32_t hx = Bits(x);
  const std::int32_t ix = hx & 0x7fffffff;
  if (ix == 0x3f800000) return hx > 0 ? 0.0f : kPi + 2.0f * kPio2Lo;  // |x| = 1
  if (ix > 0x3f800000) return (x - x) / (x - x);                      // |x| > 1: NaN
  auto ratio = [&](float z) {
    const float p = z * (pS0 + z * (pS1 + z * (pS2 + z * (pS3 + z * (pS4 + z * pS5)))));
    const float q = 1.0f + z * (qS1 + z * (qS2 + z * (qS3 + z * qS4)));
    return p / q;
  };
  if (ix < 0x3f000000) {                             // |x| < 0.5
    if (ix <= 0x32800000) return kPio2Hi + kPio2Lo;  // |x| <= 2^-26
    const float r = ratio(x * x);
    return kPio2Hi - (x - (kPio2Lo - x * r));
  }
  if (hx < 0) {  // x < -0.5
    const float z = (1.0f + x) * 0.5f;
    const float r = ratio(z);
    const float s = std::sqrt(z);
    const float w = r * s - kPio2Lo;
    return kPi - 2.0f * (s + w);
  }
  // x > 0.5
  const float z = (1.0f - x) * 0.5f;
  const float s = std::sqrt(z);
  const float df = FromBits(Bits(s) & static_cast<std::int32_t>(0xfffff000));
  const float c = (z - df * df) / (s + df);
  const float r = ratio(z);
  const float w = r * s + c;
  return 2.0f * (df + w);
}

float PortableTan(float x) {
  const std::int32_t ix = Bits(x) & 0x7fffffff;
  if (ix <= 0x3f490fda) return KernelTan(x, 0.0f, 1);  // |x| <= pi/4
  if (ix >= 0x7f800000) return x - x;                  // Inf or NaN
  if (ix >= 0x42f00000) return std::tan(x);            // |x| >= 120: rare, not portable
  // x - n pi/2 in double, n the nearest quadrant: 2/pi is scaled by 2^24 so
  // that the conversion to int rounds to nearest through the added half.
  const double dx = x;
  const double r = dx * 0x1.45F306DC9C883p+23;
  const int n = (static_cast<std::int32_t>(r) + 0x800000) >> 24;
  const double reduced = dx - n * 0x1.921FB54442D18p0;
  const float hi = static_cast<float>(reduced);
  const float lo = static_cast<float>(reduced - hi);
  return KernelTan(hi, lo, 1 - ((n & 1) << 1));
}

}  // namespace moto

// On aarch64 the linker's --wrap=acosf (and the others) sends each call of
// the C library's function here.
extern "C" {
float __wrap_acosf(float x) { return moto::PortableAcos(x); }
float __wrap_atanf(float x) { return moto::PortableAtan(x); }
float __wrap_atan2f(float y, float x) { return moto::PortableAtan2(y, x); }
float __wrap_tanf(float x) { return moto::PortableTan(x); }
}
