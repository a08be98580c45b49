// Which level a race scene holds: "lvlN" (career), "lvl_freerideN" (free
// ride) and "levelN" (quick race: the career track with three computer
// riders). An authored file in assets/levels wins; otherwise the generator
// makes the level.
#pragma once

#include <optional>
#include <string>

#include "scenes/level/LevelData.h"

namespace moto {

struct RaceSceneName {
  LevelKind kind = LevelKind::Career;
  int number = 0;
};

// nullopt for a name that is no race scene ("menu1", "lvl21", "lvl7x").
std::optional<RaceSceneName> ParseRaceSceneName(const std::string& scene);

// The level of a race scene; a broken authored file is reported in `error`
// (file, field, fault) and yields no level.
LevelLoadResult LevelForScene(const RaceSceneName& scene);

}  // namespace moto
