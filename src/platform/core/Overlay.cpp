/*
 * Appends each rectangle as four vertices and six indices, and groups neighbours into batches
 * without changing the call order.
 */
#include "platform/core/Overlay.h"

namespace moto {

void OverlayDrawList::AddQuad(const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax,
                              const Color& color, const std::shared_ptr<const OverlayImage>& image,
                              const Vec4& clip) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back({min, uvMin, color});
  vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
  vertices.push_back({max, uvMax, color});
  vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
  // Only the last batch is compared: images A, B, A make three batches, because merging the outer
  // two would change the drawing order.
  if (batches.empty() || batches.back().image != image || batches.back().clip != clip)
    batches.push_back({image, static_cast<std::uint32_t>(indices.size()), 0, clip});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  batches.back().indexCount += 6;
}

}  // namespace moto
