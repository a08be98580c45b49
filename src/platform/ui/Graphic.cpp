#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace moto {

RectTransform* Graphic::rectTransform() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (RectTransform* rt = t->gameObject().GetComponent<RectTransform>()) return rt;
  return nullptr;
}

UiRect Graphic::canvasRect() const {
  if (RectTransform* rt = rectTransform()) return rt->canvasRect();
  if (Canvas* c = GetComponentInParent<Canvas>(true)) return UiRect{Vec2(0.0f), c->size()};
  return {};
}

Color Graphic::drawColor() const {
  return Color{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

void CanvasRectToScreen(const Canvas& canvas, const UiRect& rect, Vec2& min, Vec2& max) {
  const Vec2 a = canvas.CanvasToScreen(rect.min), b = canvas.CanvasToScreen(rect.max);
  min = glm::min(a, b);
  max = glm::max(a, b);
}

}  // namespace moto
