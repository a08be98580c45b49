// The pieces the menu scene is assembled from, and the objects they hand to
// one another (the labels the languages reach, the buttons panels open from).
#pragma once

#include <array>
#include <string>

#include "menu/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/menu/MenuWidgets.h"

namespace moto {

struct MenuScene {
  GameObject* canvas = nullptr;
  std::array<Button*, 4> mainButtons{};  // career, garage, shop, settings
  Button* freeRideButton = nullptr;
  Button* multiplayerButton = nullptr;
  GameObject* languageButton = nullptr;
  Text* multiplayerLabel = nullptr;
  Text* raceLabel = nullptr;
  Text *lowQuality = nullptr, *mediumQuality = nullptr, *highQuality = nullptr;
  Text *soundOn = nullptr, *soundOff = nullptr, *musicOn = nullptr, *musicOff = nullptr;
  Text *buttonLabel = nullptr, *tiltLabel = nullptr;
};

// A full-screen sub-menu page, hidden at first, with its title and a back
// control "<name>/back" that returns the main menu.
struct SubMenu {
  GameObject* root = nullptr;
  GameObject* body = nullptr;  // the card the page's controls sit on
  Button* back = nullptr;
};
SubMenu BuildSubMenu(Engine& e, GameObject& canvas, const std::string& name, const std::string& title,
                     UIManager* ui);

void BuildLinkRow(Engine& e, GameObject& canvas);
void BuildSideButtons(Engine& e, GameObject& canvas, MenuScene& scene);
void BuildShopPanel(Engine& e, GameObject& canvas, UIManager& ui, Button& opener);
// The controls page and the way to it on the settings page's body;
// `sensitivity` is the settings page's slider, which the page keeps in step.
void BuildControlsPage(Engine& e, GameObject& canvas, GameObject& settingsBody, Slider* sensitivity);
void BuildFrameTimeCounter(Engine& e);
// The main menu's "leave the game?" (after the navigation, which opens it)
// and the silence while the game has lost the focus.
void BuildExitQuestion(Engine& e, GameObject& canvas, UIManager& ui);
// Where a settings group sits on the page's card (two columns of four),
// and its one full-width button under the caption.
menu_ui::Place SettingsGroupPlace(int column, int row);
menu_ui::Place SettingsGroupButtonPlace();
void BuildSettingsPanel(Engine& e, GameObject& canvas, UIManager& ui, Button& opener, MenuScene& scene);
void BuildFreeRidePanel(Engine& e, GameObject& canvas, MenuScene& scene);
void BuildMultiplayerPanels(Engine& e, GameObject& canvas, MenuScene& scene);
// The career and free-ride loaders with their loading screens.
void BuildLoaders(Engine& e, GameObject& menuCanvas);

}  // namespace moto
