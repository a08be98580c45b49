#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace moto {

Vec3 RectTransform::localScale() const { return transform().localScale(); }
void RectTransform::SetLocalScale(const Vec3& scale) { transform().SetLocalScale(scale); }

void RectTransform::Stretch() {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  sizeDelta = Vec2(0.0f);
  anchoredPosition = Vec2(0.0f);
}

Vec2 RectTransform::CanvasToLocal(const Vec2& canvas) const {
  const Vec2 s(canvasScale_.x != 0.0f ? canvasScale_.x : 1.0f,
               canvasScale_.y != 0.0f ? canvasScale_.y : 1.0f);
  return (canvas - canvasOrigin_) / s;
}

// size = anchor span x parent size + sizeDelta; the pivot sits at the anchors'
// reference point (anchors interpolated by the pivot) plus anchoredPosition.
void RectTransform::Layout(const UiRect& parentLocal, const Vec2& parentOrigin, const Vec2& parentScale) {
  const Vec2 parentSize = parentLocal.size();
  const Vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
  const Vec2 reference = parentLocal.min + (anchorMin + (anchorMax - anchorMin) * pivot) * parentSize;
  const Vec2 pivotInParent = reference + anchoredPosition;
  localRect_.min = -pivot * size;
  localRect_.max = (Vec2(1.0f) - pivot) * size;
  const Vec3 s = transform().localScale();
  canvasScale_ = parentScale * Vec2(s.x, s.y);
  canvasOrigin_ = parentOrigin + pivotInParent * parentScale;
  const Vec2 a = LocalToCanvas(localRect_.min), b = LocalToCanvas(localRect_.max);
  canvasRect_.min = glm::min(a, b);  // a negative scale mirrors the rectangle
  canvasRect_.max = glm::max(a, b);
}

}  // namespace moto
