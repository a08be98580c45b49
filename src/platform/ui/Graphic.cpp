/*
 * Answers where a graphic lies and in which colour it draws. Rectangle and scale come from the
 * last canvas layout, or from a search up the parents before one has run.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace moto {

RectTransform* Graphic::rectTransform() const {
  // Starts at the graphic's own object, so its own rectangle wins over a parent's.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (RectTransform* rt = t->gameObject().GetComponent<RectTransform>()) return rt;
  return nullptr;
}

UiRect Graphic::canvasRect() const {
  if (laidOut_) return layoutRect_;
  if (RectTransform* rt = rectTransform()) return rt->canvasRect();
  if (Canvas* c = GetComponentInParent<Canvas>(true)) return UiRect{Vec2(0.0f), c->size()};
  return {};
}

float Graphic::layoutScale() const {
  if (laidOut_) return layoutScale_;
  const RectTransform* rt = rectTransform();
  return rt ? std::fabs(rt->lossyScale2D().y) : 1.0f;
}

Color Graphic::drawColor() const {
  return Color{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

void CanvasRectToScreen(const Canvas& canvas, const UiRect& rect, Vec2& min, Vec2& max) {
  const Vec2 a = canvas.CanvasToScreen(rect.min), b = canvas.CanvasToScreen(rect.max);
  // Flipping y swaps the corners: canvas y 0 to 100 becomes 1080 to 980 on a 1080-pixel-high
  // screen at scale 1.
  min = glm::min(a, b);
  max = glm::max(a, b);
}

}  // namespace moto
