/*
 * Runs the ready screen of the quick race: opening it draws a level, and each seat's button turns
 * green and sets that seat's flag. Update checks the four flags every frame and passes the drawn
 * level to race_start once all are set. The reset clears the flags and paints the buttons red, but
 * keeps the drawn level.
 */
#include "menu/mltpquickrace.h"

#include <string>

#include "menu/MenuColours.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace moto {

mltpquickrace::mltpquickrace() {
  Expose("mltpQuickRaceMenuEnable", [this] { mltpQuickRaceMenuEnable(); });
  Expose("player1RaceBttnClrChng", [this] { playerRaceBttnClrChng(1); });
  Expose("player2RaceBttnClrChng", [this] { playerRaceBttnClrChng(2); });
  Expose("player3RaceBttnClrChng", [this] { playerRaceBttnClrChng(3); });
  Expose("player4RaceBttnClrChng", [this] { playerRaceBttnClrChng(4); });
  Expose("playerRaceButtonSıfırlama", [this] { playerRaceButtonSifirlama(); });
}

void mltpquickrace::mltpQuickRaceMenuEnable() {
  gameObject().SetActive(true);
  // The upper bound is taken as exclusive, for the levels 1-20 that race_start accepts.
  randomLevel = engine().random().Range(1, 21);
}

// A missing panel, button or image only skips the colour; the caller sets the ready flag
// regardless.
void mltpquickrace::ColourReadyButton(const Ref<GameObject>& panel, const Color& colour) {
  if (!panel) return;
  if (Button* button = panel->GetComponentInChildren<Button>(true))
    if (Image* image = button->GetComponent<Image>()) image->color = colour;
}

void mltpquickrace::playerRaceBttnClrChng(int panel) {
  const Ref<GameObject>* panels[] = {&mltp_player1_pnl, &mltp_player2_pnl, &mltp_player3_pnl,
                                     &mltp_player4_pnl};
  bool* ready[] = {&isPlayer1Ready, &isPlayer2Ready, &isPlayer3Ready, &isPlayer4Ready};
  // Has to stand before the arrays are indexed with panel - 1: seat 1 uses slot 0, seat 4 slot 3.
  if (panel < 1 || panel > 4) return;
  ColourReadyButton(*panels[panel - 1], menu_colour::kGreen);
  *ready[panel - 1] = true;
}

void mltpquickrace::playerRaceButtonSifirlama() {
  for (const Ref<GameObject>* p :
       {&mltp_player1_pnl, &mltp_player2_pnl, &mltp_player3_pnl, &mltp_player4_pnl})
    ColourReadyButton(*p, menu_colour::kRed);
  isPlayer1Ready = isPlayer2Ready = isPlayer3Ready = isPlayer4Ready = false;
}

// Keeps asking every frame until the scene changes; the scene manager takes
// the first request of a frame.
void mltpquickrace::Update() {
  quickRaceBaslamaCOntrol = isPlayer1Ready && isPlayer2Ready && isPlayer3Ready && isPlayer4Ready;
  if (quickRaceBaslamaCOntrol) race_start(randomLevel);
}

void mltpquickrace::race_start(int levelnumber) {
  // Also stops a randomLevel still at 0, as it is before the menu has drawn one.
  if (levelnumber < 1 || levelnumber > 20) return;
  const std::string scene = "level" + std::to_string(levelnumber);
  // A build without that race scene says so once, not every frame.
  if (!engine().scenes().Has(scene)) {
    // The flag is not cleared again, so this component logs one message even if a later draw names
    // another absent scene.
    if (!missingSceneLogged_) Log::Error("quick race: there is no scene " + scene);
    missingSceneLogged_ = true;
    return;
  }
  engine().scenes().LoadScene(scene);
}

}  // namespace moto
