// Screen-space 2D drawing: the UI fills this list each frame (in its Render
// slot) and the renderer draws it over the 3D scene, in order. Positions are
// drawable pixels with the origin at the top-left corner, y downwards.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/MathTypes.h"

namespace moto {

// An image the overlay samples. The renderer uploads it once per `version`;
// whoever changes the pixels increments it.
struct OverlayImage {
  enum class Format { Rgba8, Alpha8 };  // Alpha8: coverage only (glyph atlases)
  Format format = Format::Rgba8;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint64_t version = 1;
};

struct OverlayVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

// A run of triangles sharing one image (none: plain colour) and one clip
// rectangle (x, y, width, height in pixels; width 0 = no clipping).
struct OverlayBatch {
  std::shared_ptr<const OverlayImage> image;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  Vec4 clip{0.0f};
};

struct OverlayDrawList {
  std::vector<OverlayVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<OverlayBatch> batches;

  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
  // Appends a quad (two triangles), joining the last batch when it shares
  // the image and clip.
  void AddQuad(const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax, const Color& color,
               const std::shared_ptr<const OverlayImage>& image = nullptr, const Vec4& clip = Vec4(0.0f));
};

}  // namespace moto
