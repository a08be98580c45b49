// A race scene ("lvlN", "lvl_freerideN", "levelN") built from its level:
// the track's world, the long-lived objects, the race's script objects, the
// eleven player bikes with the 88 rider models, the computer riders, the
// finish, and the race screen with its panels, controls and mini-map.
#pragma once

#include "scenes/level/LevelSource.h"

namespace moto {

class Engine;

void BuildRaceScene(Engine& engine, const RaceSceneName& scene);

// Registers every race scene of the game with the scene manager.
class SceneManager;
void RegisterRaceScenes(SceneManager& scenes);

}  // namespace moto
