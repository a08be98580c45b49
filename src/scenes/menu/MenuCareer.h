// The career level menu of "menu1" (two pages of level buttons, the level's
// information panel and leaderboard, the packs' locked look) and the
// registration screen "PlayfabMenu" with its profile button.
#pragma once

#include "menu/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace moto {

// `opener` is the main menu's career button; it already slides the menu away.
void BuildCareerMenu(Engine& e, GameObject& canvas, UIManager& ui, Button& opener);

}  // namespace moto
