/*
 * Keeps the quick race's track card in step with the level drawn. Update watches the level number
 * and, on a change, refreshes the description, the picture and the name. Outline loads the level,
 * fits its path into a small image seen from above, and paints it with SegmentDistance and Stamp.
 */
#include "scenes/menu/QuickRaceTrack.h"

#include <algorithm>
#include <cmath>

#include "menu/mltpquickrace.h"
#include "menu/randomLevelBilgilendirme.h"
#include "scenes/level/LevelLayout.h"
#include "scenes/level/LevelSource.h"

namespace moto {

namespace {

// Distance from p to the segment a-b.
float SegmentDistance(const Vec2& p, const Vec2& a, const Vec2& b) {
  const Vec2 ab = b - a;
  // The clamp keeps the nearest point between the two ends. The small floor avoids a division by
  // zero when a and b coincide, and the result is then the distance to that point.
  const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return glm::length(p - (a + t * ab));
}

void Stamp(OverlayImage& image, int x, int y, float alpha, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  std::uint8_t* px = &image.pixels[4 * static_cast<std::size_t>(y * image.width + x)];
  const auto a = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
  // Keeps the stronger coverage, so one segment's soft edge cannot thin another's line where they
  // join. Equal coverage is overwritten, which lets a later colour win.
  if (a < px[3]) return;
  px[0] = r, px[1] = g, px[2] = b, px[3] = a;
}

}  // namespace

// Returns null when the level fails to load or its path has fewer than two nodes, so callers must
// expect no picture.
std::shared_ptr<const OverlayImage> QuickRaceTrack::Outline(int level, int width, int height) {
  const LevelLoadResult loaded = LevelForScene({LevelKind::Career, level});
  if (!loaded.level) return nullptr;
  const LevelLayout layout = LayOutLevel(*loaded.level);
  if (layout.pathNodes.size() < 2) return nullptr;
  // The path's ground plan (x, z) fitted into the image with a margin.
  Vec2 lo{1e9f}, hi{-1e9f};
  for (const PathNode& n : layout.pathNodes) {
    lo = glm::min(lo, Vec2(n.position.x, n.position.z));
    hi = glm::max(hi, Vec2(n.position.x, n.position.z));
  }
  const float margin = 12.0f;
  // The smaller ratio keeps the track's proportions. In a 320 x 200 image, a 592 x 176 path gives
  // min(296 / 592, 176 / 176) = 0.5. The floor of 1 covers a path with no extent along one axis.
  const float scale = std::min((float(width) - 2 * margin) / std::max(hi.x - lo.x, 1.0f),
                               (float(height) - 2 * margin) / std::max(hi.y - lo.y, 1.0f));
  const Vec2 offset = Vec2(float(width), float(height)) * 0.5f - (lo + hi) * 0.5f * scale;
  std::vector<Vec2> points;
  for (const PathNode& n : layout.pathNodes)
    points.push_back(Vec2(n.position.x, n.position.z) * scale + offset);
  auto image = std::make_shared<OverlayImage>();
  image->width = width;
  image->height = height;
  image->pixels.assign(4 * static_cast<std::size_t>(width * height), 0);
  const float half = 3.0f;  // px half-width of the line, with a pixel of soft edge
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec2 a = points[i], b = points[i + 1];
    for (int y = int(std::min(a.y, b.y) - half - 2); y <= int(std::max(a.y, b.y) + half + 2); ++y)
      for (int x = int(std::min(a.x, b.x) - half - 2); x <= int(std::max(a.x, b.x) + half + 2); ++x) {
        const float d = SegmentDistance(Vec2(float(x) + 0.5f, float(y) + 0.5f), a, b);
        // Coverage is full up to 2.5 px from the line's centre and falls to nothing at 3.5 px.
        Stamp(*image, x, height - 1 - y, half + 0.5f - d, 235, 235, 240);  // image rows top first, z up
      }
  }
  // The start's dot comes last, so at full coverage it replaces the line's colour beneath it.
  const Vec2 start = points.front();
  for (int y = -8; y <= 8; ++y)
    for (int x = -8; x <= 8; ++x)
      Stamp(*image, int(start.x) + x, height - 1 - (int(start.y) + y), 7.5f - std::hypot(float(x), float(y)),
            245, 115, 20);
  return image;
}

void QuickRaceTrack::Update() {
  if (!quickRace || quickRace->randomLevel == shown_) return;
  // Recorded before the work, so a level that cannot be loaded is tried once and not on every
  // update. It then leaves a null picture and an empty name.
  shown_ = quickRace->randomLevel;
  if (about) about->level1_bttn();
  if (picture) picture->texture = Outline(shown_);
  if (trackName) {
    const LevelLoadResult loaded = LevelForScene({LevelKind::Career, shown_});
    trackName->text = loaded.level ? loaded.level->name : "";
  }
}

}  // namespace moto
