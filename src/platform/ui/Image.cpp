/*
 * Adds one quad per image, or none when the tinted colour is fully transparent.
 */
#include "platform/ui/Image.h"

#include "platform/ui/GlyphAtlas.h"

namespace moto {

void Image::Draw(UiDrawContext& context) const {
  const Color c = drawColor();
  if (c.a <= 0.0f) return;
  Vec2 min, max;
  CanvasRectToScreen(context.canvas, canvasRect(), min, max);
  if (!texture) {
    const Vec2 white = context.atlas.whiteUv();
    context.list.AddQuad(min, max, white, white, c, context.atlas.image());
    return;
  }
  // Position plus size gives the far corner: (0.25, 0, 0.5, 1) spans u from 0.25 to 0.75.
  const Vec2 uv0(uvRect.x, uvRect.y), uv1(uvRect.x + uvRect.z, uvRect.y + uvRect.w);
  context.list.AddQuad(min, max, uv0, uv1, c, texture);
}

}  // namespace moto
