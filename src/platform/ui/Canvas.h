// The root of a UI: a 1920 x 1080 reference canvas scaled to the screen.
// Everything below it lays out in reference units; headless runs lay out
// the same as a window of the default size, without drawing.
#pragma once

#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace moto {

class Graphic;

enum class CanvasScaleMode {
  ConstantPixelSize,    // one canvas unit is `scaleFactor` pixels
  ScaleWithScreenSize,  // the reference resolution fitted to the screen
};

struct CanvasSettings {
  Vec2 referenceResolution{1920.0f, 1080.0f};
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  // 0 fits the width, 1 the height; between, the scales blend in log space,
  // so a 4:3 tablet and a 19.5:9 phone both keep the layout on screen.
  float matchWidthOrHeight = 0.5f;
  float constantScaleFactor = 1.0f;
};

class Canvas : public Behaviour {
 public:
  CanvasSettings settings;
  int sortingOrder = 0;  // canvases draw in this order, then in creation order

  // Pixels per canvas unit on a screen of this size.
  float ScaleFactorFor(int screenWidth, int screenHeight) const;
  // Lays out this canvas and everything below it for the screen.
  void Layout(int screenWidth, int screenHeight);

  float scaleFactor() const { return scaleFactor_; }
  // The canvas's size in canvas units (the screen divided by the scale).
  Vec2 size() const { return size_; }
  int screenHeight() const { return screenHeight_; }
  // Canvas units (y up) to screen pixels (y down) and back.
  Vec2 CanvasToScreen(const Vec2& p) const;
  Vec2 ScreenToCanvas(const Vec2& p) const;
  // The graphics shown, in drawing order (back to front), as of the last layout.
  const std::vector<Ref<Graphic>>& graphics() const { return graphics_; }

 private:
  void LayoutChildren(Transform& parent, const UiRect& local, const Vec2& origin, const Vec2& scale,
                      const UiRect& rect);
  std::vector<Ref<Graphic>> graphics_;
  float scaleFactor_ = 1.0f;
  Vec2 size_{1920.0f, 1080.0f};
  int screenHeight_ = 1080;
};

}  // namespace moto
