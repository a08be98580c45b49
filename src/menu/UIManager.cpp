/*
 * Moves the main menu between two phases, into a sub-menu and back. The button handlers only set
 * flags, the pressed number and the camera mask; Update then advances the matching phase a little
 * each frame. Start has to record the positions before anything moves, because both phases work
 * out their goals from them. The pressed number is kept after the visit, so the way back knows
 * which button to bring down and which to slide in.
 */
#include "menu/UIManager.h"

#include "common/Interp.h"
#include "platform/core/Engine.h"

namespace moto {

namespace {
constexpr float kNoSpeedLimit = 1e30f;
constexpr float kSmooth = 0.4f;  // s
}  // namespace

UIManager::UIManager() {
  Expose("singleRaceButton", [this] { singleRaceButton(); });
  Expose("garageButton", [this] { garageButton(); });
  Expose("shopButton", [this] { shopButton(); });
  Expose("optionsButton", [this] { optionsButton(); });
  Expose("exitButton", [this] { exitButton(); });
  Expose("returnToMenuButton", [this] { returnToMenuButton(); });
  // The free-ride and multiplayer buttons open their own menus; nothing moves here.
  Expose("multiplayerButton", [] {});
  Expose("freerideButton", [] {});
}

void UIManager::Start() {
  // Assigned here, so values given to these three before Start are overwritten.
  MenuDownTarget = -75;
  UpTarget = 900;
  LeftTarget = -300;
  for (int i = 0; i <= 5; ++i) {
    velocity[i] = velocity2[i] = Vec3(0.0f);
    // A piece starting at (100, 200) gets the home (120, 195); later code subtracts 20 from x to
    // get the starting column back.
    curPos[i] = PositionOf(i) + Vec3(20.0f, -5.0f, 0.0f);
  }
}

void UIManager::Update() {
  if (subMenu) EnterSubMenu();
  // mainMenu is true from the beginning, so without the check on first the return phase would run
  // before any sub-menu had been opened.
  if (mainMenu && !first) ReturnToMain();
}

// --- the buttons --------------------------------------------------------------

void UIManager::OpenSubMenu(int which, std::uint32_t cameraMask) {
  pressed = which;
  mainMenu = false;
  subMenu = true;
  if (MenuCam) MenuCam->cullingMask = cameraMask;
}

void UIManager::singleRaceButton() { OpenSubMenu(1, kUiMask); }
void UIManager::garageButton() { OpenSubMenu(2, kUiMask | kGarageLayers); }
void UIManager::shopButton() { OpenSubMenu(3, kUiMask); }
void UIManager::optionsButton() { OpenSubMenu(4, kUiMask | kGroundLayers); }

// With 5 pressed, the sub-menu phase raises the shield and stops there, so nothing slides while
// the game quits.
void UIManager::exitButton() {
  pressed = 5;
  mainMenu = false;
  subMenu = true;
  engine().app().Quit();
}

void UIManager::returnToMenuButton() {
  mainMenu = true;
  subMenu = false;
  if (MenuCam) MenuCam->cullingMask = kEveryLayer;
}

void UIManager::onButtonClick(const std::string& level) { engine().scenes().LoadScene(level); }

// --- the two phases -------------------------------------------------------------

void UIManager::EnterSubMenu() {
  const float dt = engine().time().deltaTime;
  first = false;
  SetShield(true);
  if (pressed == 5) return;
  if (!noexit && rect[5]) {
    rect[5]->gameObject().SetActive(false);
    noexit = true;
  }
  // Smoothing slows down near its goal, so arrival is taken 6 units early: with a target of -75,
  // the piece counts as down at -69 and is hidden on the next frame.
  if (rect[0] && PositionOf(0).y > MenuDownTarget + 6.0f) {
    const Vec3 goal(PositionOf(0).x, static_cast<float>(MenuDownTarget), 0.0f);
    Place(0, SmoothDamp(PositionOf(0), goal, velocity[0], kSmooth, kNoSpeedLimit, dt));
  } else if (rect[0] && rect[0]->gameObject().activeSelf()) {
    rect[0]->gameObject().SetActive(false);  // down behind the page: it goes with the rest
  }
  ShowPieces(false);
  for (int k = 1; k <= 4; ++k) {
    if (!rect[k]) continue;
    const Vec3 p = PositionOf(k);
    if (k == pressed) {
      // Reached at 895 for a target of 900; the shrinking to 0.77 stops at the same moment.
      if (p.y >= UpTarget - 5.0f) continue;
      const Vec3 goal(curPos[k].x - 20.0f, static_cast<float>(UpTarget), 0.0f);
      Place(k, SmoothDamp(p, goal, velocity[k], kSmooth, kNoSpeedLimit, dt));
      rect[k]->SetLocalScale(SmoothDamp(rect[k]->localScale(), Vec3(0.77f, 0.77f, 1.0f), velocity2[k],
                                        kSmooth, kNoSpeedLimit, dt));
    } else if (p.x > LeftTarget + 5.0f) {
      const Vec3 goal(static_cast<float>(LeftTarget), curPos[k].y, 0.0f);
      // Higher numbers are slower, 0.45 s for button 1 and 0.6 s for button 4, which staggers the
      // exit.
      Place(k, SmoothDamp(p, goal, velocity[k], 0.4f + 0.05f * static_cast<float>(k), kNoSpeedLimit, dt));
    }
  }
}

// Keeps being called while the main menu shows, so each move below needs its own end condition.
void UIManager::ReturnToMain() {
  const float dt = engine().time().deltaTime;
  if (noexit && rect[5]) {
    rect[5]->gameObject().SetActive(true);
    noexit = false;
  }
  ShowPieces(true);
  if (rect[0]) rect[0]->gameObject().SetActive(true);
  // The top piece rises back to where it stood at the start (its home lies
  // 20 right and 5 down of that, and stopping 5 short of the home left the
  // bar shifted after every visit): it smooths towards its start and is put
  // there exactly once it is within a canvas unit.
  if (rect[0]) {
    const Vec3 start = curPos[0] - Vec3(20.0f, -5.0f, 0.0f);
    const Vec3 p = PositionOf(0);
    if (glm::length(start - p) > 1.0f)
      Place(0, SmoothDamp(p, start, velocity[0], kSmooth, kNoSpeedLimit, dt));
    else if (p != start)
      Place(0, start);
  }
  for (int k = 1; k <= 4; ++k) {
    if (!rect[k]) continue;
    const Vec3 p = PositionOf(k);
    const Vec3 rest = curPos[k] - Vec3(20.0f, 0.0f, 0.0f);
    if (k == pressed) {
      // The goal lies 5 below the start and the move ends on reaching the start height: from a
      // start of 200 it aims at 195 and stops at 200 or just under.
      if (p.y <= curPos[k].y + 5.0f) continue;
      Place(k, SmoothDamp(p, rest, velocity[k], kSmooth, kNoSpeedLimit, dt));
      rect[k]->SetLocalScale(SmoothDamp(rect[k]->localScale(), Vec3(1.0f, 1.0f, 1.0f), velocity2[k], kSmooth,
                                        kNoSpeedLimit, dt));
    } else if (p.x < curPos[k].x - 20.0f) {
      // Aimed 20 beyond rest and stopped on crossing it: no slow tail.
      const float smooth = (0.8f - 0.05f * static_cast<float>(k)) * 0.6f;
      // The step is worked out before it is placed, so a crossing can be replaced by the exact
      // resting point. Smoothing times run from 0.45 s for button 1 down to 0.36 s for button 4.
      const Vec3 next = SmoothDamp(p, curPos[k], velocity[k], smooth, kNoSpeedLimit, dt);
      if (next.x >= rest.x) {
        Place(k, rest);
        // The first sliding button to arrive lifts the shield; later arrivals find it already
        // down.
        SetShield(false);
      } else {
        Place(k, next);
      }
    }
  }
}

// --- helpers --------------------------------------------------------------------

void UIManager::SetShield(bool shown) {
  if (shieldbool == shown) return;
  shieldbool = shown;
  if (shield) shield->SetActive(shown);
}

void UIManager::ShowPieces(bool shown) {
  // piecesHidden is the opposite of shown, so the two differ when the pieces are already in the
  // wanted state.
  if (piecesHidden != shown) return;
  piecesHidden = !shown;
  for (const Ref<GameObject>& piece : stillPieces)
    if (piece) piece->SetActive(shown);
}

Vec3 UIManager::PositionOf(int i) const {
  // An empty slot reads as the origin and Place ignores it, so Start can loop over slots without
  // checking them.
  if (!rect[i]) return Vec3(0.0f);
  return Vec3(rect[i]->anchoredPosition, 0.0f);
}

void UIManager::Place(int i, const Vec3& p) {
  if (rect[i]) rect[i]->anchoredPosition = Vec2(p.x, p.y);
}

}  // namespace moto
