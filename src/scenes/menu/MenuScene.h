// The menu scene "menu1": the track backdrop, the main menu with its
// animated sub-menus (settings, shop, free ride, quick race, and the career
// and garage panels), the link row, the languages and the level loaders.
#pragma once

namespace moto {

class Engine;

void BuildMenuScene(Engine& engine);

}  // namespace moto
