// The start scene: a loading screen that moves on to the menu.
#pragma once

namespace moto {

class Engine;

void BuildStartScene(Engine& engine);

}  // namespace moto
