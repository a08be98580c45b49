/*
 * Turns a race scene's name into a kind and number, then into a level. A quick race shares the
 * career level's file and generator call and differs in the kind stamped on the result. The range
 * of the number is checked while parsing; LevelForScene uses it as given.
 */
#include "scenes/level/LevelSource.h"

#include <charconv>

#include "common/Numbering.h"
#include "platform/core/Assets.h"
#include "platform/core/Files.h"
#include "scenes/level/LevelGenerator.h"

namespace moto {

namespace {

std::optional<int> NumberAfter(const std::string& scene, const std::string& prefix, int max) {
  if (scene.rfind(prefix, 0) != 0 || scene.size() == prefix.size()) return std::nullopt;
  const char* begin = scene.data() + prefix.size();
  const char* end = scene.data() + scene.size();
  if (*begin == '0') return std::nullopt;  // "lvl07" is not a scene
  int n = 0;
  auto [ptr, ec] = std::from_chars(begin, end, n);
  // An overflowing number sets ec, trailing text as in "7x" stops ptr short of end, and a minus
  // sign parses but fails n < 1.
  if (ec != std::errc() || ptr != end || n < 1 || n > max) return std::nullopt;
  return n;
}

}  // namespace

std::optional<RaceSceneName> ParseRaceSceneName(const std::string& scene) {
  if (auto n = NumberAfter(scene, "lvl_freeride", kFreeRideLevelCount))
    return RaceSceneName{LevelKind::FreeRide, *n};
  if (auto n = NumberAfter(scene, "lvl", kCareerLevelCount)) return RaceSceneName{LevelKind::Career, *n};
  if (auto n = NumberAfter(scene, "level", kCareerLevelCount)) return RaceSceneName{LevelKind::QuickRace, *n};
  return std::nullopt;
}

LevelLoadResult LevelForScene(const RaceSceneName& scene) {
  const bool freeRide = scene.kind == LevelKind::FreeRide;
  const std::string file = AssetPath("levels/" + std::string(freeRide ? "lvl_freeride" : "lvl") +
                                     std::to_string(scene.number) + ".json");
  LevelLoadResult result;
  if (FileExists(file))
    result = LoadLevelFile(file);
  else
    result.level = GenerateLevel(scene.number, freeRide ? LevelKind::FreeRide : LevelKind::Career);
  if (result.level) {
    // Overwrites what was loaded: "level5" reads lvl5.json, yet its kind must end up as QuickRace.
    result.level->kind = scene.kind;
    result.level->level = scene.number;
  }
  return result;
}

}  // namespace moto
