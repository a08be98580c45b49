// The main menu: its four big buttons and exit, and the animated change into
// a sub-menu and back (the pressed button flies up, the others slide out
// left one after another, the top piece comes down).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/Layers.h"
#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace moto {

class UIManager : public Behaviour {
 public:
  Ref<GameObject> shield;  // blocks presses while the menu flies into a sub-menu
  Ref<Camera> MenuCam;
  // 0 top piece; 1-4 career, garage, shop, settings; 5 exit; 6, 7 still.
  std::array<Ref<RectTransform>, 8> rect;
  std::array<Vec3, 8> velocity{};   // position smoothing, canvas units per second
  std::array<Vec3, 8> velocity2{};  // scale smoothing, per second
  std::array<Vec3, 8> curPos{};     // home: position at start + (20, -5, 0)
  // The main menu's pieces that have no slide of their own (the free-ride
  // and multiplayer buttons, the link row): hidden while a sub-menu is open,
  // as the lowered top piece is once it is down, so nothing of the main
  // menu shows behind a see-through page.
  std::vector<Ref<GameObject>> stillPieces;
  int MenuDownTarget = -75;
  int UpTarget = 900;
  int LeftTarget = -300;
  int pressed = 0;  // 1 career, 2 garage, 3 shop, 4 settings, 5 exit
  bool first = true;
  bool mainMenu = true;
  bool subMenu = false;
  bool noexit = false;
  bool shieldbool = false;
  bool piecesHidden = false;  // the still pieces and the lowered top piece are hidden

  // Camera masks: the UI layer alone, and what the garage and settings add.
  static constexpr std::uint32_t kUiMask = LayerMask(kUiLayer);
  static constexpr std::uint32_t kGarageLayers = LayerMask(kGarageLayer);
  static constexpr std::uint32_t kGroundLayers = LayerMask(kGroundLayer);

  UIManager();
  void Start() override;
  void Update() override;

  void singleRaceButton();
  void garageButton();
  void shopButton();
  void optionsButton();
  void exitButton();
  void returnToMenuButton();
  void onButtonClick(const std::string& level);

 private:
  void OpenSubMenu(int which, std::uint32_t cameraMask);
  void EnterSubMenu();
  void ReturnToMain();
  void SetShield(bool shown);
  void ShowPieces(bool shown);
  Vec3 PositionOf(int i) const;
  void Place(int i, const Vec3& p);
};

}  // namespace moto
