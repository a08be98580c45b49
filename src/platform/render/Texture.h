// RGBA8 images the renderer samples, and the procedural noise textures the
// game makes its ground, rock and paint from (no image files come with it).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/MathTypes.h"

namespace moto {

class Texture {
 public:
  Texture(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  std::vector<std::uint8_t> pixels;  // RGBA8, rows from the bottom (v = 0) up
  bool repeat = true;                // wrap mode: repeat, else clamp to edge
  bool mipmaps = true;
  std::uint64_t version = 1;  // increment after changing pixels
  std::uint64_t id() const { return id_; }

  void SetPixel(int x, int y, const Color& c);
  Color GetPixel(int x, int y) const;

 private:
  int width_, height_;
  std::uint64_t id_;
};

struct NoiseTextureSettings {
  int size = 256;         // pixels per side (the texture tiles seamlessly)
  int cells = 8;          // lattice cells across the base octave
  int octaves = 5;        // each octave doubles the frequency, halves the amplitude
  float contrast = 1.0f;  // >1 pushes the noise towards the two colours
  Color dark{0.3f, 0.3f, 0.3f, 1.0f};
  Color light{0.7f, 0.7f, 0.7f, 1.0f};
  std::uint32_t seed = 1;
};

// Tileable fractal value noise in 0..1 at (u, v) in 0..1 (periodic lattice).
float TileableNoise(float u, float v, int cells, int octaves, std::uint32_t seed);
std::shared_ptr<Texture> MakeNoiseTexture(const NoiseTextureSettings& settings);

}  // namespace moto
