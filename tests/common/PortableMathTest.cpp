// The portable acos, atan, atan2 and tan give the same bits on every
// processor, and those bits are x86-64 glibc's: the races recorded on a
// desktop are the races a phone rides.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "common/PortableMath.h"

namespace moto {
namespace {

std::uint32_t Bits(float x) {
  std::uint32_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

struct OneArg {
  float x;
  std::uint32_t bits;  // the result, as x86-64 glibc 2.36 returns it
};

// Each branch of the argument reduction and the values at its edges.
TEST(PortableMath, GivesTheKnownBitsAtEveryBranch) {
  const OneArg acos[] = {
      {0.0f, 0x3fc90fdbu},        {-0.0f, 0x3fc90fdbu},   {1.0f, 0x00000000u},  // |x| = 1
      {-1.0f, 0x40490fdbu},       {0.5f, 0x3f860a92u},    {-0.5f, 0x40060a92u},
      {0.49999997f, 0x3f860a92u},                                                // just below the 0.5 split
      {0.975f, 0x3e6573f7u},      {-0.975f, 0x403ab89bu}, {1e-8f, 0x3fc90fdbu},  // below 2^-26
      {0.3f, 0x3fa20fafu},        {-0.7f, 0x4016280au},   {0.999f, 0x3d37315au},
      {-0.9999f, 0x40482821u},
  };
  for (const OneArg& c : acos) EXPECT_EQ(Bits(PortableAcos(c.x)), c.bits) << "acos " << c.x;

  const OneArg atan[] = {
      {0.0f, 0x00000000u},    {1e-10f, 0x2edbe6ffu},  // below 2^-29
      {0.4375f, 0x3ed32776u}, {-0.6f, 0xbf0a58efu},  {1.0f, 0x3f490fdbu},
      {1.1875f, 0x3f5ef387u}, {-2.0f, 0xbf8db70du},  {2.4375f, 0x3f973ab9u},
      {100.0f, 0x3fc7c82fu},  {3.4e7f, 0x3fc90fdbu},  // above 2^25
      {-1e30f, 0xbfc90fdbu},
  };
  for (const OneArg& c : atan) EXPECT_EQ(Bits(PortableAtan(c.x)), c.bits) << "atan " << c.x;

  const OneArg tan[] = {
      {0.0f, 0x00000000u},       {1e-5f, 0x3727c5acu}, {0.5f, 0x3f0bda7bu},       {0.67f, 0x3f4ad12cu},
      {0.7853981f, 0x3f7fffffu},  // pi/4, the last value without reduction
      {-0.8f, 0xbf83cb32u},      {1.5f, 0x41619f6bu},  {1.5707964f, 0xcbae8a4bu},  // pi/2 rounded up
      {-3.0f, 0x3e11f7b9u},      {10.0f, 0x3f25fafau}, {100.0f, 0xbf1653a7u},     {119.9f, 0x3f12663cu},
  };
  for (const OneArg& c : tan) EXPECT_EQ(Bits(PortableTan(c.x)), c.bits) << "tan " << c.x;

  struct TwoArgs {
    float y, x;
    std::uint32_t bits;
  };
  const TwoArgs atan2[] = {
      {0.0f, -1.0f, 0x40490fdbu},    {-0.0f, -1.0f, 0xc0490fdbu},  {1.0f, 0.0f, 0x3fc90fdbu},
      {-1.0f, 0.0f, 0xbfc90fdbu},    {3.0f, 1.0f, 0x3f9fe0bbu},    {-2.0f, -5.0f, 0xc030b5a3u},
      {2.0f, -5.0f, 0x4030b5a3u},    {1e30f, 1e-30f, 0x3fc90fdbu},  // |y/x| beyond 2^60
      {1e-30f, -1e30f, 0x40490fdbu}, {0.25f, 0.75f, 0x3ea4bc7du},  {-7.5f, 3.0f, 0xbf985b6cu},
  };
  for (const TwoArgs& c : atan2)
    EXPECT_EQ(Bits(PortableAtan2(c.y, c.x)), c.bits) << "atan2 " << c.y << ", " << c.x;
}

TEST(PortableMath, NanStaysNanAndAcosRefusesBeyondOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(PortableAcos(1.5f)));
  EXPECT_TRUE(std::isnan(PortableAcos(nan)));
  EXPECT_TRUE(std::isnan(PortableAtan(nan)));
  EXPECT_TRUE(std::isnan(PortableAtan2(nan, 1.0f)));
  EXPECT_TRUE(std::isnan(PortableTan(std::numeric_limits<float>::infinity())));
}

// 200,000 arguments in the ranges the game uses, hashed: one changed bit
// anywhere (a contracted multiply-add, a reordered sum) changes the hash.
// The hashes are x86-64 glibc's over the same arguments.
TEST(PortableMath, SweepHashesMatchOnEveryProcessor) {
  std::uint64_t hash[4] = {1469598103934665603ull, 1469598103934665603ull, 1469598103934665603ull,
                           1469598103934665603ull};
  auto mix = [&](int k, float r) { hash[k] = (hash[k] ^ Bits(r)) * 1099511628211ull; };
  std::uint32_t seed = 12345u;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  int differsFromLibc = 0;
  for (int i = 0; i < 200000; ++i) {
    const float u = static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);  // [0, 1)
    const float v = static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
    const float x = 2 * u - 1, y = (v - 0.5f) * 40, z = (u - 0.5f) * 8, w = (v - 0.5f) * 60;
    const float results[4] = {PortableAcos(x), PortableAtan(y), PortableAtan2(y, z), PortableTan(w)};
    for (int k = 0; k < 4; ++k) mix(k, results[k]);
#if defined(__x86_64__) && defined(__GLIBC__)
    // Here the C library is the reference itself.
    differsFromLibc += Bits(results[0]) != Bits(std::acos(x)) || Bits(results[1]) != Bits(std::atan(y)) ||
                       Bits(results[2]) != Bits(std::atan2(y, z)) || Bits(results[3]) != Bits(std::tan(w));
#endif
  }
  EXPECT_EQ(differsFromLibc, 0);
  EXPECT_EQ(hash[0], 0x4e0cdef9ee51d289ull) << "acos";
  EXPECT_EQ(hash[1], 0x64c624112faeb766ull) << "atan";
  EXPECT_EQ(hash[2], 0x30cdf3e681c92decull) << "atan2";
  EXPECT_EQ(hash[3], 0x93ab0f95134904d1ull) << "tan";
}

}  // namespace
}  // namespace moto
