/*
 * Get looks a glyph up by font, index and pixel size, and on a miss rasterises it with FreeType
 * and copies it into the shared image. Place hands out space left to right in rows. When space
 * runs out, Get only sets a flag, and the next BeginFrame does the emptying. EndFrame raises the
 * image version once, however many glyphs were added.
 */
#include "platform/ui/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "platform/ui/FontLibrary.h"

namespace moto {

GlyphAtlas::GlyphAtlas(int size) : image_(std::make_shared<OverlayImage>()) {
  image_->format = OverlayImage::Format::Alpha8;
  image_->width = size;
  image_->height = size;
  image_->pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
  // A white texel at (0, 0) lets plain quads share the atlas batch.
  image_->pixels[0] = 255;
}

void GlyphAtlas::BeginFrame() {
  // Emptying waits for the start of a frame, so texture coordinates already handed out in the
  // current one keep pointing at their glyphs.
  if (!full_) return;
  glyphs_.clear();
  std::fill(image_->pixels.begin(), image_->pixels.end(), std::uint8_t(0));
  image_->pixels[0] = 255;
  // Starting at (1, 1) keeps glyphs off the white texel.
  penX_ = penY_ = 1;
  rowHeight_ = 0;
  full_ = false;
  changed_ = true;
}

void GlyphAtlas::EndFrame() {
  if (changed_) ++image_->version;
  changed_ = false;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  // One texel is left between glyphs. In a 2048-wide image, a 20-wide glyph at pen 2030 would need
  // 2051, so it starts a new row.
  if (penX_ + w + 1 > image_->width) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (penY_ + h + 1 > image_->height || w + 2 > image_->width) return false;
  x = penX_;
  y = penY_;
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
  return true;
}

std::uint64_t GlyphAtlas::Key(int font, std::uint32_t glyph, int pixelSize) {
  // The font takes the top 8 bits, the pixel size the next 24 and the glyph index the low 32.
  return (static_cast<std::uint64_t>(font & 0xFF) << 56) |
         (static_cast<std::uint64_t>(pixelSize & 0xFFFFFF) << 32) | glyph;
}

const AtlasGlyph& GlyphAtlas::Get(const FontLibrary& fonts, int font, std::uint32_t glyph, int pixelSize) {
  const std::uint64_t key = Key(font, glyph, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // The entry is stored before rasterising, so a glyph that fails to load stays cached as invalid
  // and is not retried until the atlas is emptied.
  AtlasGlyph& out = glyphs_[key];
  if (font < 0 || font >= fonts.faceCount()) return out;
  FT_Face face = fonts.face(font).ftFace;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, pixelSize))) != 0) return out;
  if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0) return out;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return out;
  const FT_Bitmap& bm = face->glyph->bitmap;
  const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  out.valid = true;
  if (w == 0 || h == 0) return out;
  int x = 0, y = 0;
  if (!Place(w, h, x, y)) {
    full_ = true;  // shown blank this frame, refilled next frame
    out.valid = false;
    // Removing the entry lets a later request try again instead of finding a cached blank.
    glyphs_.erase(key);
    static const AtlasGlyph kBlank;
    return kBlank;
  }
  for (int row = 0; row < h; ++row)
    std::copy_n(bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch, w,
                image_->pixels.begin() + static_cast<std::ptrdiff_t>(y + row) * image_->width + x);
  const float size = static_cast<float>(image_->width);
  out.uvMin = Vec2(static_cast<float>(x), static_cast<float>(y)) / size;
  out.uvMax = Vec2(static_cast<float>(x + w), static_cast<float>(y + h)) / size;
  // bitmap_top counts upwards from the baseline, so a top 12 pixels above it becomes y = -12.
  out.offset =
      Vec2(static_cast<float>(face->glyph->bitmap_left), -static_cast<float>(face->glyph->bitmap_top));
  out.size = Vec2(static_cast<float>(w), static_cast<float>(h));
  changed_ = true;
  return out;
}

}  // namespace moto
