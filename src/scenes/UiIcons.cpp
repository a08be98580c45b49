// Icons as signed distances: a pixel's coverage comes from 4 x 4 samples of
// "inside the shape", and the rim is the band just inside the edge, so the
// shapes stay smooth at any size the canvas scales them to.
#include "scenes/UiIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace moto {

namespace {

constexpr int kIconSize = 128;
constexpr float kPi = 3.14159265f;

// Inside test in unit coordinates (-1..1, y up) with a shrink margin: a
// point is inside the shape shrunk by `inset` (for the rim band).
using Shape = std::function<bool(float x, float y, float inset)>;

// Five-pointed star, point up: inside the polygon of ten alternating outer
// and inner corners.
bool InStar(float x, float y, float inset) {
  const float outer = 0.98f - inset * 1.6f, inner = 0.40f - inset * 0.6f;
  std::array<Vec2, 10> p;
  for (int i = 0; i < 10; ++i) {
    const float a = kPi / 2.0f + float(i) * kPi / 5.0f;
    const float r = i % 2 == 0 ? outer : inner;
    p[static_cast<std::size_t>(i)] = {r * std::cos(a), r * std::sin(a) - 0.06f};
  }
  bool in = false;  // even-odd crossing test
  for (std::size_t i = 0, j = 9; i < 10; j = i++) {
    const Vec2 &a = p[i], &b = p[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Heart: two circles over a point, the classic implicit curve.
bool InHeart(float x, float y, float inset) {
  const float s = 1.18f + inset * 1.3f;
  const float u = x * s, v = y * s + 0.08f;
  const float a = u * u + v * v - 1.0f;
  return a * a * a - u * u * v * v * v < 0.0f;
}

bool InCoin(float x, float y, float inset) { return x * x + y * y < (0.95f - inset) * (0.95f - inset); }

// A cup: a round-bottomed bowl with a handle each side, a stem and a
// two-step foot.
bool InTrophy(float x, float y, float inset) {
  const float ax = std::fabs(x);
  const bool bowl =
      (x * x + (y - 0.5f) * (y - 0.5f) < (0.5f - inset) * (0.5f - inset) && y < 0.85f - inset) ||
      (ax < 0.5f - inset && y > 0.5f && y < 0.85f - inset);
  const float hx = ax - 0.52f, hy = y - 0.52f, h = std::sqrt(hx * hx + hy * hy);
  const bool handle = ax > 0.46f && h > 0.12f + inset && h < 0.22f - inset;
  const bool stem = ax < 0.08f - inset && y > -0.5f && y < 0.1f;
  const bool foot = (ax < 0.42f - inset && y > -0.88f + inset && y < -0.62f - inset) ||
                    (ax < 0.24f - inset && y > -0.66f && y < -0.48f - inset);
  return bowl || handle || stem || foot;
}

std::shared_ptr<OverlayImage> Rasterise(const Shape& inside) {
  auto image = std::make_shared<OverlayImage>();
  image->width = image->height = kIconSize;
  image->pixels.resize(std::size_t(kIconSize) * kIconSize * 4);
  constexpr int kSamples = 4;
  constexpr float kRim = 0.09f;  // rim width, unit coordinates
  for (int py = 0; py < kIconSize; ++py)
    for (int px = 0; px < kIconSize; ++px) {
      int cover = 0, core = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = (float(px) + (float(sx) + 0.5f) / kSamples) / kIconSize * 2.0f - 1.0f;
          const float y = 1.0f - (float(py) + (float(sy) + 0.5f) / kSamples) / kIconSize * 2.0f;
          cover += inside(x, y, 0.0f) ? 1 : 0;
          core += inside(x, y, kRim) ? 1 : 0;
        }
      const float alpha = float(cover) / (kSamples * kSamples);
      // The rim is a dark band; inside it the shape is white with a light
      // fall-off towards the bottom, so a tint reads as a raised badge.
      const float shade = cover ? 0.35f + 0.65f * float(core) / float(cover) : 0.0f;
      const float lit = shade * (0.86f + 0.14f * (1.0f - float(py) / kIconSize));
      std::uint8_t* out = &image->pixels[(std::size_t(py) * kIconSize + std::size_t(px)) * 4];
      const auto level = static_cast<std::uint8_t>(std::clamp(lit, 0.0f, 1.0f) * 255.0f + 0.5f);
      out[0] = out[1] = out[2] = level;
      out[3] = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
    }
  return image;
}

}  // namespace

// Each icon is rasterised when first asked for, once a process.
std::shared_ptr<const OverlayImage> IconImage(UiIcon icon) {
  switch (icon) {
    case UiIcon::Star: {
      static const std::shared_ptr<const OverlayImage> star = Rasterise(InStar);
      return star;
    }
    case UiIcon::Heart: {
      static const std::shared_ptr<const OverlayImage> heart = Rasterise(InHeart);
      return heart;
    }
    case UiIcon::Coin: {
      static const std::shared_ptr<const OverlayImage> coin = Rasterise(InCoin);
      return coin;
    }
    case UiIcon::Trophy: {
      static const std::shared_ptr<const OverlayImage> trophy = Rasterise(InTrophy);
      return trophy;
    }
  }
  return IconImage(UiIcon::Star);
}

}  // namespace moto
