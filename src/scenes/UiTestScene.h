// The scene "ui_test": every widget of the UI and one line of text per menu
// language, for the UI's tests and for looking at the text rendering.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace moto {

class Engine;

// (object name, text) of the nine language lines, in the menu's order.
const std::vector<std::pair<std::string, std::string>>& UiTestLanguageLines();
void BuildUiTestScene(Engine& engine);

}  // namespace moto
