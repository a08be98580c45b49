// A small picture in linear colour that the level maps are drawn into:
// blended dots and thick lines, then an Image. The career cards' maps and
// the track sheets share it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/Image.h"

namespace moto {

struct Rgb {
  float r, g, b;
};

class MapCanvas {
 public:
  MapCanvas(int width, int height)
      : w_(width), h_(height), px_(static_cast<std::size_t>(width * height), {0.1f, 0.1f, 0.12f}) {}
  void Set(int x, int y, Rgb c, float alpha = 1.0f) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    Rgb& p = px_[static_cast<std::size_t>(y * w_ + x)];
    p = {p.r + (c.r - p.r) * alpha, p.g + (c.g - p.g) * alpha, p.b + (c.b - p.b) * alpha};
  }
  void Disc(float x, float y, float radius, Rgb c) {
    for (int j = int(y - radius); j <= int(y + radius); ++j)
      for (int i = int(x - radius); i <= int(x + radius); ++i)
        if ((float(i) - x) * (float(i) - x) + (float(j) - y) * (float(j) - y) <= radius * radius)
          Set(i, j, c);
  }
  void Line(float x0, float y0, float x1, float y1, float radius, Rgb c) {
    const float n = std::max(1.0f, std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)));
    for (float k = 0; k <= n; k += 1.0f) Disc(x0 + (x1 - x0) * k / n, y0 + (y1 - y0) * k / n, radius, c);
  }
  Image ToImage() const {
    Image out;
    out.width = w_;
    out.height = h_;
    out.pixels.reserve(px_.size() * 4);
    auto byte = [](float v) {
      return static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(v, 0.0f, 1.0f)));
    };
    for (const Rgb& p : px_) out.pixels.insert(out.pixels.end(), {byte(p.r), byte(p.g), byte(p.b), 255});
    return out;
  }

 private:
  int w_, h_;
  std::vector<Rgb> px_;
};

}  // namespace moto
