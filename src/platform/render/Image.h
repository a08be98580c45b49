// A captured frame or a decoded picture: RGBA8, top row first; PNG in and
// out (screenshots, and the tests that look at them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/MathTypes.h"

namespace moto {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA8, row 0 at the top

  bool empty() const { return width <= 0 || height <= 0; }
  // Channels 0..1; x, y clamped to the image, y from the top.
  Color At(int x, int y) const;
  // Mean colour of a rectangle (pixels, y from the top), clamped to the image.
  Color Mean(int x, int y, int w, int h) const;
};

// Written atomically (a crash never leaves half a file); false and why on failure.
bool WritePng(const Image& image, const std::string& path, std::string* error = nullptr);
// Empty image and why when the file is missing or not a PNG/JPEG stb can read.
Image ReadPng(const std::string& path, std::string* error = nullptr);

}  // namespace moto
