// Rasterised glyphs packed in rows into one Alpha8 image the overlay
// samples. Glyphs are added as texts ask for them; a full atlas is emptied
// at the start of the next frame and refilled by the texts then shown.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "common/MathTypes.h"
#include "platform/core/Overlay.h"

namespace moto {

class FontLibrary;

struct AtlasGlyph {
  Vec2 uvMin{0.0f}, uvMax{0.0f};
  Vec2 offset{0.0f};  // top-left of the bitmap from the pen position, pixels (y down)
  Vec2 size{0.0f};    // pixels; 0 for blank glyphs (spaces)
  bool valid = false;
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int size = 2048);

  // The glyph at a whole-pixel size, rasterised on first use.
  const AtlasGlyph& Get(const FontLibrary& fonts, int font, std::uint32_t glyph, int pixelSize);
  // Called once per frame before texts draw; empties a full atlas, and
  // publishes this frame's new pixels (a new version for the renderer).
  void BeginFrame();
  void EndFrame();

  const std::shared_ptr<OverlayImage>& image() const { return image_; }
  // The centre of the always-white texel: plain quads sample it, so they
  // share one batch (one draw call) with the text around them.
  Vec2 whiteUv() const { return Vec2(0.5f / static_cast<float>(image_->width)); }
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  bool Place(int w, int h, int& x, int& y);

  std::shared_ptr<OverlayImage> image_;
  // Font, glyph and pixel size packed in one key (looked up, never walked).
  static std::uint64_t Key(int font, std::uint32_t glyph, int pixelSize);
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  bool full_ = false;
  bool changed_ = false;
};

}  // namespace moto
