// A sub-menu panel opened beside a main-menu button and closed by its back
// control; the career level menu and the garage use it until they are built.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class MenuPanel : public Behaviour {
 public:
  Ref<GameObject> panel;

  MenuPanel() {
    Expose("Open", [this] { Show(true); });
    Expose("Close", [this] { Show(false); });
  }
  void Show(bool shown) {
    if (panel) panel->SetActive(shown);
  }
};

}  // namespace moto
