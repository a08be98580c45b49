// The screen the game is drawn on, as the window reports it (headless runs
// keep the defaults). Sizes in pixels of the drawable area.
#pragma once

namespace moto {

struct Screen {
  int width = 1280;
  int height = 720;
  float dpiScale = 1.0f;  // drawable pixels per window point
  bool focused = true;    // false while the window has lost focus (the game may pause)
  bool fullscreen = false;
};

}  // namespace moto
