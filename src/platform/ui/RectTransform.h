// The rectangle of a UI element inside its parent's rectangle, in
// reference-canvas units (1920 x 1080, x right, y up): anchors and pivot are
// fractions of the parent's and its own size; anchoredPosition is the pivot's
// offset from the anchors' reference point; sizeDelta what the size adds to
// the anchors' span. Scale is the object's Transform local scale (x, y),
// applied about the pivot and inherited by children.
#pragma once

#include "common/MathTypes.h"
#include "platform/core/Component.h"

namespace moto {

// A rectangle in canvas units, y up.
struct UiRect {
  Vec2 min{0.0f}, max{0.0f};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  Vec3 localScale() const;
  void SetLocalScale(const Vec3& scale);
  // Both anchors at one point.
  void SetAnchors(const Vec2& point) { anchorMin = anchorMax = point; }
  // Anchors at the parent's corners with no margins: the parent's whole rectangle.
  void Stretch();

  // The unscaled rectangle relative to the pivot (Unity's `rect`), as the
  // last layout found it.
  UiRect rect() const { return localRect_; }
  // Where the element is on its canvas, scale applied (the last layout).
  UiRect canvasRect() const { return canvasRect_; }
  // Canvas units per local unit after the scales of this element and its parents.
  Vec2 lossyScale2D() const { return canvasScale_; }
  // The canvas-space position of a point given in local units (relative to the pivot).
  Vec2 LocalToCanvas(const Vec2& local) const { return canvasOrigin_ + local * canvasScale_; }
  Vec2 CanvasToLocal(const Vec2& canvas) const;

  // Layout of this element within a parent's local rectangle, whose local
  // frame maps to the canvas by (parentOrigin, parentScale).
  void Layout(const UiRect& parentLocal, const Vec2& parentOrigin, const Vec2& parentScale);

 private:
  UiRect localRect_;
  UiRect canvasRect_;
  Vec2 canvasOrigin_{0.0f};
  Vec2 canvasScale_{1.0f};
};

}  // namespace moto
