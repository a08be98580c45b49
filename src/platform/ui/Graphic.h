// What a UI element shows: the base of images and texts. Each has a colour,
// may take pointer hits (raycastTarget), and draws itself into the frame's
// overlay list when its canvas is drawn.
#pragma once

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace moto {

class Canvas;
class FontLibrary;
class GlyphAtlas;
struct OverlayDrawList;

struct UiDrawContext {
  OverlayDrawList& list;
  const Canvas& canvas;
  GlyphAtlas& atlas;
  const FontLibrary& fonts;
};

class Graphic : public Behaviour {
 public:
  Color color{1, 1, 1, 1};
  // Takes pointer hits (and so blocks what lies beneath).
  bool raycastTarget = true;

  virtual void Draw(UiDrawContext& context) const = 0;

  // The element's rectangle on its canvas: its RectTransform's, or, without
  // one, the nearest parent's (an element without a rectangle fills it).
  UiRect canvasRect() const;
  RectTransform* rectTransform() const;

  // A button's state colour, multiplied into the colour when drawn.
  void SetTint(const Color& tint) { tint_ = tint; }
  const Color& tint() const { return tint_; }
  Color drawColor() const;
  // Canvas units per local unit vertically (texts scale their size by it).
  float layoutScale() const;

 private:
  friend class Canvas;
  Color tint_{1, 1, 1, 1};
  // Where the canvas's last layout put this graphic; until one has run the
  // rectangle is looked up.
  bool laidOut_ = false;
  UiRect layoutRect_;
  float layoutScale_ = 1.0f;
};

// Pixels of a canvas rectangle (y up) as an overlay rectangle (y down).
void CanvasRectToScreen(const Canvas& canvas, const UiRect& rect, Vec2& min, Vec2& max);

}  // namespace moto
