// Every scene of the game, registered by name with the engine.
#pragma once

namespace moto {

class SceneManager;

void RegisterGameScenes(SceneManager& scenes);

}  // namespace moto
