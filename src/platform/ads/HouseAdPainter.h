// Draws a house ad panel into the overlay: backdrop, title band, the bike or
// level it promotes, the close button and, for a video, its progress bar.
// Text goes through a hook that the UI provides; without one the panel shows
// its shapes only.
#pragma once

#include <functional>
#include <string>

#include "common/MathTypes.h"
#include "platform/ads/HouseAdPanel.h"
#include "platform/core/Overlay.h"

namespace moto {

// One line of panel text: centred on `center`, `height` pixels tall.
struct HouseAdText {
  std::string text;
  Vec2 center{0.0f};
  float height = 0.0f;
  Color color;
};
using HouseAdTextPainter = std::function<void(OverlayDrawList&, const HouseAdText&)>;

// A screen rectangle in drawable pixels, top-left origin.
struct HouseAdRect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  bool Contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class HouseAdPainter {
 public:
  // Where the close button sits on a screen of this size (drawing and hit testing agree).
  static HouseAdRect CloseButton(int width, int height);
  static void Draw(OverlayDrawList& list, int width, int height, const HouseAdView& view,
                   const HouseAdTextPainter& text);
};

}  // namespace moto
