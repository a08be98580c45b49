/*
 * Places a label's glyphs in screen pixels, y down, and adds a quad for each visible one to the
 * draw list. Draw converts the canvas rectangle to pixels, settles the pixel size, takes the
 * shaped lines from the cache and aligns them one by one. Shaping runs again only when an input
 * compared in Shape has changed.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Overlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/GlyphAtlas.h"

namespace moto {

namespace {

// Both helpers rely on the enum listing three columns for each row: LowerCenter is 7, so column 1
// and row 2.
int Column(TextAlign a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAlign a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

}  // namespace

float Text::PixelSize(const Canvas& canvas) const {
  return std::max(1.0f, std::round(static_cast<float>(fontSize) * canvas.scaleFactor() * layoutScale()));
}

// The reference points into the cache, so a later call with other inputs changes what it refers
// to.
const ShapedText& Text::Shape(const FontLibrary& fonts, float pixelSize, float wrapWidth) const {
  if (cache_.text != text || cache_.pixelSize != pixelSize || cache_.wrapWidth != wrapWidth ||
      cache_.lineSpacing != lineSpacing) {
    cache_.text = text;
    cache_.pixelSize = pixelSize;
    cache_.wrapWidth = wrapWidth;
    cache_.lineSpacing = lineSpacing;
    cache_.shaped = ShapeText(fonts, text, ShapeSettings{pixelSize, wrapWidth, lineSpacing});
  }
  return cache_.shaped;
}

Vec2 Text::LineOrigin(const ShapedText& shaped, std::size_t line, const Vec2& min, const Vec2& max) const {
  const float blockHeight = shaped.height();
  float top = min.y;
  // In a rectangle 100 high, a block of 60 starts 20 down when centred and 40 down when aligned
  // low.
  if (Row(alignment) == 1) top = min.y + (max.y - min.y - blockHeight) * 0.5f;
  if (Row(alignment) == 2) top = max.y - blockHeight;
  const float width = shaped.lines[line].width;
  float left = min.x;
  if (Column(alignment) == 1) left = min.x + (max.x - min.x - width) * 0.5f;
  if (Column(alignment) == 2) left = max.x - width;
  // Whole pixels keep the glyphs as sharp as they were rasterised.
  return Vec2(std::round(left),
              std::round(top + shaped.ascender + shaped.lineHeight * static_cast<float>(line)));
}

void Text::Draw(UiDrawContext& context) const {
  const Color c = drawColor();
  if (text.empty() || c.a <= 0.0f || context.fonts.faceCount() == 0) return;
  Vec2 min, max;
  CanvasRectToScreen(context.canvas, canvasRect(), min, max);
  const float px = PixelSize(context.canvas);
  // A width of 0 would turn wrapping off, so a very narrow rectangle still asks for 1 pixel.
  const ShapedText& shaped = Shape(context.fonts, px, wrap ? std::max(1.0f, max.x - min.x) : 0.0f);
  const int size = static_cast<int>(px);
  for (std::size_t i = 0; i < shaped.lines.size(); ++i) {
    const Vec2 origin = LineOrigin(shaped, i, min, max);
    for (const ShapedGlyph& g : shaped.lines[i].glyphs) {
      const AtlasGlyph& a = context.atlas.Get(context.fonts, g.font, g.glyph, size);
      // Glyphs without a picture can be skipped freely, because each position already includes the
      // advances before it.
      if (!a.valid || a.size.x <= 0.0f) continue;
      const Vec2 at = origin + Vec2(std::round(g.x), std::round(g.y)) + a.offset;
      context.list.AddQuad(at, at + a.size, a.uvMin, a.uvMax, c, context.atlas.image());
    }
  }
}

}  // namespace moto
