// A text label of the UI: what it says and how it looks. Shaped with the
// game's fonts (any of the nine menu languages), wrapped to its rectangle
// and aligned in it.
#pragma once

#include <string>

#include "common/MathTypes.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextShaper.h"

namespace moto {

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }  // labels let presses through to their button

  std::string text;
  int fontSize = 40;  // reference-canvas pixels (1920 x 1080)
  TextAlign alignment = TextAlign::MiddleCenter;
  bool wrap = true;  // break lines to the rectangle's width
  float lineSpacing = 1.0f;

  void Draw(UiDrawContext& context) const override;

  // The text shaped at the pixel size it is drawn at on this canvas (cached
  // while the text, size and width stay the same).
  const ShapedText& Shape(const FontLibrary& fonts, float pixelSize, float wrapWidth) const;
  // Where the pen of the given line starts, in screen pixels (left, baseline).
  Vec2 LineOrigin(const ShapedText& shaped, std::size_t line, const Vec2& min, const Vec2& max) const;
  // Drawn pixel size on its canvas.
  float PixelSize(const Canvas& canvas) const;

 private:
  struct Cache {
    std::string text;
    float pixelSize = -1.0f;
    float wrapWidth = -1.0f;
    float lineSpacing = 1.0f;
    ShapedText shaped;
  };
  mutable Cache cache_;
};

}  // namespace moto
