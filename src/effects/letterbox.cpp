#include "effects/letterbox.h"

#include "platform/core/Engine.h"

namespace moto {

// a compares the screen's aspect with 16:10: below 1 the picture keeps the
// full width and a of the height; above it the full height and 1/a of the width.
Rect letterbox::ViewportFor(const Screen& screen) {
  if (screen.width <= 0 || screen.height <= 0) return Rect{};
  const float a = (static_cast<float>(screen.width) / static_cast<float>(screen.height)) / kAspect;
  if (a < 1.0f) return Rect{0.0f, (1.0f - a) / 2.0f, 1.0f, a};
  return Rect{(1.0f - 1.0f / a) / 2.0f, 0.0f, 1.0f / a, 1.0f};
}

void letterbox::Awake() {
  if (Camera* camera = GetComponent<Camera>()) camera->rect = ViewportFor(engine().screen());
}

}  // namespace moto
