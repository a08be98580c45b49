/*
 * Turns a screen size into a scale factor and a canvas size, then walks the object tree to place
 * rectangles and collect graphics in drawing order. Each Layout rebuilds that list from nothing.
 * The conversions between canvas and screen use the scale and height that the last Layout stored.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"

namespace moto {

// Depth first, so later siblings and children draw over earlier ones. An
// element without a RectTransform fills its parent.
void Canvas::LayoutChildren(Transform& parent, const UiRect& local, const Vec2& origin, const Vec2& scale,
                            const UiRect& rect) {
  for (Transform* child : parent.children()) {
    GameObject& go = child->gameObject();
    // Skipping here drops the whole subtree, so nothing below an inactive or dying object is
    // placed or listed.
    if (!go.activeSelf() || go.destroyPending()) continue;
    RectTransform* rt = go.GetComponent<RectTransform>();
    // Runs before the recursion because the children are placed from this rectangle's local rect,
    // origin and scale.
    if (rt) rt->Layout(local, origin, scale);
    const UiRect here = rt ? rt->canvasRect() : rect;
    const Vec2 hereScale = rt ? rt->lossyScale2D() : scale;
    for (const auto& c : go.components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || c->destroyPending()) continue;
      g->laidOut_ = true;
      g->layoutRect_ = here;
      // A mirrored element has a negative scale; the magnitude keeps sizes derived from it
      // positive.
      g->layoutScale_ = std::fabs(hereScale.y);
      graphics_.emplace_back(g);
    }
    if (rt)
      LayoutChildren(*child, rt->rect(), rt->LocalToCanvas(Vec2(0.0f)), hereScale, here);
    else
      LayoutChildren(*child, local, origin, scale, rect);
  }
}

float Canvas::ScaleFactorFor(int screenWidth, int screenHeight) const {
  if (settings.scaleMode == CanvasScaleMode::ConstantPixelSize) return settings.constantScaleFactor;
  // With reference 1920 x 1080 and match 0.5, a 1920 x 2160 screen gives w = 0 and h = 1, so the
  // factor is 2^0.5, about 1.41. Raising the screen size to at least 1 keeps the logarithm finite.
  const float w = std::log2(static_cast<float>(std::max(1, screenWidth)) / settings.referenceResolution.x);
  const float h = std::log2(static_cast<float>(std::max(1, screenHeight)) / settings.referenceResolution.y);
  const float m = std::clamp(settings.matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(w + (h - w) * m);
}

void Canvas::Layout(int screenWidth, int screenHeight) {
  scaleFactor_ = ScaleFactorFor(screenWidth, screenHeight);
  // The negated comparison also catches NaN. Zero must not pass, since the size and ScreenToCanvas
  // divide by this factor.
  if (!(scaleFactor_ > 0.0f) || !std::isfinite(scaleFactor_)) scaleFactor_ = 1.0f;
  size_ = Vec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)) / scaleFactor_;
  screenHeight_ = screenHeight;
  UiRect whole{Vec2(0.0f), size_};
  // The canvas's own rectangle is the screen; its origin the bottom-left corner.
  if (RectTransform* rt = GetComponent<RectTransform>()) {
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.0f);
    rt->anchoredPosition = Vec2(0.0f);
    rt->sizeDelta = size_;
    rt->SetLocalScale(Vec3(1.0f));
    rt->Layout(UiRect{Vec2(0.0f), Vec2(0.0f)}, Vec2(0.0f), Vec2(1.0f));
  }
  graphics_.clear();
  LayoutChildren(transform(), whole, Vec2(0.0f), Vec2(1.0f), whole);
}

Vec2 Canvas::CanvasToScreen(const Vec2& p) const {
  // Flips y: at scale 1 on a 1080-pixel-high screen, canvas y 0 becomes 1080, the bottom edge.
  return Vec2(p.x * scaleFactor_, static_cast<float>(screenHeight_) - p.y * scaleFactor_);
}

Vec2 Canvas::ScreenToCanvas(const Vec2& p) const {
  return Vec2(p.x / scaleFactor_, (static_cast<float>(screenHeight_) - p.y) / scaleFactor_);
}

}  // namespace moto
