// The light of a race by its time of day: sky, ambient light and the sun
// (the moon at night). The table lives in assets/daylight.json; a damaged
// file gives one clear line and the built-in noon for every time of day.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/render/RenderSettings.h"
#include "scenes/level/LevelData.h"

namespace moto {

// Defaults are the noon sky and sun.
struct Daylight {
  Environment environment;
  Vec3 sunEuler{55, 140, 0};  // degrees: pitch below the horizon's plane, yaw, roll
  Color sunColor{1.0f, 0.97f, 0.90f, 1};
  float sunIntensity = 1.05f;  // times the light's full strength
};

// One entry per TimeOfDay, in its order.
using DaylightTable = std::array<Daylight, 5>;

struct DaylightLoadResult {
  DaylightTable table;  // the built-in defaults when error is set
  std::string error;    // "daylight.json: night.sunColor: expected [r, g, b] in 0..1"
};

DaylightLoadResult ParseDaylight(std::string_view text, const std::string& file);
DaylightLoadResult LoadDaylight(const std::string& path);

inline constexpr const char* kDaylightAsset = "daylight.json";

}  // namespace moto
