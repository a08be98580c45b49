// Draws an overlay list on the CPU into an RGBA picture: pictures of the UI
// from headless runs (scripts, tests, the docs) without a GPU.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Overlay.h"

namespace moto {

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows from the top, 4 bytes a pixel
};

// Every quad of the list (the overlay draws only quads) over a background, blended source-over,
// textures sampled at the nearest texel.
RgbaPicture RasteriseOverlay(const OverlayDrawList& list, int width, int height, const Color& background);
// A PNG file; false (and `error`) when it cannot be written.
bool WritePng(const RgbaPicture& picture, const std::string& path, std::string* error = nullptr);

}  // namespace moto
