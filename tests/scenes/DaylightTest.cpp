// The daylight table: the shipped file gives every time of day its own
// light, and a damaged file names its fault and leaves the plain noon.
#include <gtest/gtest.h>

#include "platform/core/Assets.h"
#include "scenes/Daylight.h"

namespace moto {
namespace {

TEST(Daylight, ShippedTableLightsEachTimeOfDayItsOwnWay) {
  const DaylightLoadResult r = LoadDaylight(AssetPath(kDaylightAsset));
  ASSERT_EQ(r.error, "");
  const Daylight& noon = r.table[static_cast<std::size_t>(TimeOfDay::Noon)];
  const Daylight& night = r.table[static_cast<std::size_t>(TimeOfDay::Night)];
  const Daylight& morning = r.table[static_cast<std::size_t>(TimeOfDay::Morning)];
  EXPECT_LT(night.sunIntensity, noon.sunIntensity / 2);  // the moon
  EXPECT_LT(night.environment.skyZenith.b, noon.environment.skyZenith.b);
  EXPECT_LT(morning.sunEuler.x, noon.sunEuler.x);                  // a low morning sun
  EXPECT_EQ(noon.environment.skyZenith, Environment{}.skyZenith);  // noon keeps the plain sky
}

TEST(Daylight, DamagedTableNamesTheFaultAndKeepsNoon) {
  const std::string all = R"("morning": {}, "noon": {}, "evening": {}, "dusk": {})";
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"[", "d.json: not a JSON object"},
      {"{" + all + "}", "d.json: night is missing"},
      {"{" + all + R"(, "night": 3})", "d.json: night must be an object"},
      {"{" + all + R"(, "night": {"sunColor": [1, 2, 0]}})",
       "d.json: night.sunColor: expected 3 numbers in 0..1"},
      {"{" + all + R"(, "night": {"skyZenith": [0.1, 0.2]}})",
       "d.json: night.skyZenith: expected 3 numbers in 0..1"},
      {"{" + all + R"(, "night": {"sunEuler": [40, "up", 0]}})",
       "d.json: night.sunEuler: expected 3 numbers in -360..360"},
      {"{" + all + R"(, "night": {"sunIntensity": -1}})",
       "d.json: night.sunIntensity: expected a number in 0..4"},
  };
  for (const auto& c : cases) {
    const DaylightLoadResult r = ParseDaylight(c.text, "d.json");
    EXPECT_EQ(r.error, c.error) << c.text;
    for (const Daylight& d : r.table) {  // every time of day falls back to noon's light
      EXPECT_EQ(d.sunIntensity, Daylight{}.sunIntensity) << c.text;
      EXPECT_EQ(d.environment.skyHorizon, Environment{}.skyHorizon) << c.text;
    }
  }
  EXPECT_EQ(LoadDaylight("/no/such/daylight.json").error, "/no/such/daylight.json: cannot be read");
}

}  // namespace
}  // namespace moto
