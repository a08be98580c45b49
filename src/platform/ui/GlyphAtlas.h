// Rasterised glyphs packed in rows into one Alpha8 image the overlay
// samples. Glyphs are added as texts ask for them; a full atlas is emptied
// at the start of the next frame and refilled by the texts then shown.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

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
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  bool Place(int w, int h, int& x, int& y);

  std::shared_ptr<OverlayImage> image_;
  std::map<std::tuple<int, std::uint32_t, int>, AtlasGlyph> glyphs_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  bool full_ = false;
  bool changed_ = false;
};

}  // namespace moto
