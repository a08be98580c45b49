// The start scene: a loading screen that moves on to the menu.
#pragma once

namespace moto {

class Engine;

void BuildStartScene(Engine& engine);

// The progress store, the online services and the advertising component:
// every scene that can be the first one loaded holds them; later copies
// destroy themselves when the first ones already live.
void AddLongLivedObjects(Engine& engine);

}  // namespace moto
