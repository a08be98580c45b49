/*
 * Fills a byte picture with a background colour, then walks each batch's indices six at a time and
 * paints one rectangle per group, in list order, so later quads cover earlier ones. For each pixel
 * the vertex colour is multiplied by a texel, when the batch has an image, and mixed over what the
 * picture already holds. The picture stays opaque throughout, as alpha only weighs the mix. Saving
 * is a separate step on the finished picture.
 */
#include "platform/ui/OverlayRaster.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>

namespace moto {

namespace {

Color Sample(const OverlayImage* image, const Vec2& uv) {
  if (!image || image->width <= 0 || image->height <= 0) return {};
  // Truncation picks the texel the point falls in and the clamp holds the far edge: with width 4,
  // u = 0.6 gives texel 2, while u = 1.0 gives 4 and is held to 3.
  const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(image->width)), 0, image->width - 1);
  const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(image->height)), 0, image->height - 1);
  const std::size_t i =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width) + static_cast<std::size_t>(x);
  // One byte a texel is coverage: white with that alpha, so the product in Quad keeps the vertex
  // colour.
  if (image->format == OverlayImage::Format::Alpha8) {
    if (i >= image->pixels.size()) return {};
    return Color{1, 1, 1, image->pixels[i] / 255.0f};
  }
  if (i * 4 + 3 >= image->pixels.size()) return {};
  const std::uint8_t* p = &image->pixels[i * 4];
  return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Does no bounds check: x and y must lie inside the picture, which Quad ensures by limiting its
// loops.
void Blend(RgbaPicture& pic, int x, int y, const Color& c) {
  if (c.a <= 0.0f) return;
  std::uint8_t* p = &pic.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(pic.width) +
                                 static_cast<std::size_t>(x)) *
                                4];
  const float a = std::min(1.0f, c.a);
  const float src[3] = {c.r, c.g, c.b};
  for (int k = 0; k < 3; ++k) {
    const float dst = p[k] / 255.0f;
    // Half-transparent white over black gives 0.5 * 255 = 127.5, stored as 128.
    p[k] = static_cast<std::uint8_t>(
        std::lround(std::clamp(src[k] * a + dst * (1.0f - a), 0.0f, 1.0f) * 255.0f));
  }
  p[3] = 255;
}

// Every primitive of the overlay is an axis-aligned quad (two triangles
// sharing the diagonal from its first to its third vertex), so it is filled
// as a rectangle: each pixel whose centre lies inside, exactly once.
void Quad(RgbaPicture& pic, const OverlayVertex& a, const OverlayVertex& c, const OverlayImage* image,
          const Vec4& clip) {
  Vec2 lo = glm::min(a.position, c.position), hi = glm::max(a.position, c.position);
  // The clip holds x, y, width and height; a width of zero or less means no clipping.
  if (clip.z > 0.0f) {
    lo = glm::max(lo, Vec2(clip.x, clip.y));
    hi = glm::min(hi, Vec2(clip.x + clip.z, clip.y + clip.w));
  }
  // Signed and taken from the unclipped corners, so mirrored quads keep their texture direction
  // and clipping does not shift the image.
  const Vec2 span = c.position - a.position;
  // The end is exclusive, so quads sharing an edge neither overlap nor leave a gap: from 2.5 to
  // 4.5 the pixels are 2 and 3.
  const int x0 = std::max(0, static_cast<int>(std::ceil(lo.x - 0.5f)));
  const int x1 = std::min(pic.width, static_cast<int>(std::ceil(hi.x - 0.5f)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(lo.y - 0.5f)));
  const int y1 = std::min(pic.height, static_cast<int>(std::ceil(hi.y - 0.5f)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Color col = a.color;  // a quad carries one colour
      if (image) {
        const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        const Vec2 t((p.x - a.position.x) / (span.x != 0.0f ? span.x : 1.0f),
                     (p.y - a.position.y) / (span.y != 0.0f ? span.y : 1.0f));
        const Color s = Sample(image, a.uv + (c.uv - a.uv) * t);
        col = Color{col.r * s.r, col.g * s.g, col.b * s.b, col.a * s.a};
      }
      Blend(pic, x, y, col);
    }
  }
}

}  // namespace

RgbaPicture RasteriseOverlay(const OverlayDrawList& list, int width, int height, const Color& background) {
  RgbaPicture pic;
  pic.width = std::max(1, width);
  pic.height = std::max(1, height);
  pic.pixels.resize(static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height) * 4);
  for (std::size_t i = 0; i < pic.pixels.size(); i += 4) {
    pic.pixels[i] = static_cast<std::uint8_t>(std::lround(std::clamp(background.r, 0.0f, 1.0f) * 255));
    pic.pixels[i + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(background.g, 0.0f, 1.0f) * 255));
    pic.pixels[i + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(background.b, 0.0f, 1.0f) * 255));
    pic.pixels[i + 3] = 255;
  }
  for (const OverlayBatch& b : list.batches) {
    // An incomplete group of fewer than six indices at the end is skipped.
    for (std::uint32_t i = b.firstIndex; i + 5 < b.firstIndex + b.indexCount && i + 5 < list.indices.size();
         i += 6) {
      // Opposite corners are enough for a rectangle: indices 0 1 2 0 2 3 give vertices 0 and 2.
      const std::uint32_t a = list.indices[i], c = list.indices[i + 2];
      if (a >= list.vertices.size() || c >= list.vertices.size()) continue;
      Quad(pic, list.vertices[a], list.vertices[c], b.image.get(), b.clip);
    }
  }
  return pic;
}

bool WritePng(const RgbaPicture& picture, const std::string& path, std::string* error) {
  if (stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.pixels.data(),
                     picture.width * 4) == 0) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace moto
