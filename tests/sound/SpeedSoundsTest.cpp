// The wind and tyre loops: seamless, and each ground's tyre note its own
// (mud and grass duller than dirt, sand and rock brighter), as a rider
// tells them apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "sounds/SpeedSounds.h"

namespace moto::test {
namespace {

// Step from the last sample to the first against the 99th percentile of the
// steps inside the loop: at most one ordinary step means no click.
float SeamRatio(const AudioClip& clip) {
  const auto& s = clip.data();
  std::vector<float> steps;
  for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
  auto p99 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
  std::nth_element(steps.begin(), p99, steps.end());
  return std::fabs(s.front() - s.back()) / *p99;
}

// Brightness as the root-mean-square of the sample-to-sample differences
// over the root-mean-square level: about 2 pi f / rate for a tone at f.
float Brightness(const AudioClip& clip) {
  const auto& s = clip.data();
  double level = 0.0, change = 0.0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    level += double(s[i]) * s[i];
    change += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
  }
  return level > 0.0 ? float(std::sqrt(change / level)) : 0.0f;
}

TEST(SpeedSounds, LoopsJoinWithoutAClickAndAreTheSameEveryRun) {
  const SpeedSoundSet& set = SpeedSounds::Shared();
  const SpeedSoundSet again = SpeedSounds().BuildAll();
  const ClipRef loops[] = {set.wind, set.tyreDirt, set.tyreGrass, set.tyreRock, set.tyreSand, set.tyreMud};
  const ClipRef fresh[] = {again.wind,     again.tyreDirt, again.tyreGrass,
                           again.tyreRock, again.tyreSand, again.tyreMud};
  for (std::size_t i = 0; i < std::size(loops); ++i) {
    ASSERT_TRUE(loops[i]);
    EXPECT_LE(SeamRatio(*loops[i]), 1.0f) << loops[i]->name();
    EXPECT_EQ(loops[i]->data(), fresh[i]->data()) << loops[i]->name();
    EXPECT_GT(loops[i]->length(), 0.5f) << loops[i]->name();
  }
}

TEST(SpeedSounds, EachGroundHasItsOwnNote) {
  const SpeedSoundSet& set = SpeedSounds::Shared();
  // Dull to bright: the churn of mud, the swish of grass, the crunch of
  // dirt, the hiss of sand thrown off the tread, the rattle of rock; clearly
  // apart, not just different noise: a quarter or more each step.
  const std::pair<const char*, ClipRef> order[] = {{"mud", set.tyreMud},
                                                   {"grass", set.tyreGrass},
                                                   {"dirt", set.tyreDirt},
                                                   {"sand", set.tyreSand},
                                                   {"rock", set.tyreRock}};
  for (std::size_t i = 1; i < std::size(order); ++i) {
    const float duller = Brightness(*order[i - 1].second), brighter = Brightness(*order[i].second);
    EXPECT_GT(brighter, 1.25f * duller)
        << order[i - 1].first << " " << duller << ", " << order[i].first << " " << brighter;
  }
}

}  // namespace
}  // namespace moto::test
