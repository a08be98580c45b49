/*
 * Reads pixels of an RGBA8 picture as floats from 0 to 1 and moves pictures to and from image
 * files. Encoding and decoding run in memory through stb, while the disk is reached only through
 * ReadFile and WriteFileAtomic. A failure shows in the return value, and the reason is stored only
 * if the caller passed a string for it.
 */
#include "platform/render/Image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>

#include "platform/core/Files.h"

namespace moto {

Color Image::At(int x, int y) const {
  if (empty()) return {0, 0, 0, 0};
  // Out-of-range positions take the nearest edge pixel: x = -3 reads column 0.
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Image::Mean(int x, int y, int w, int h) const {
  const int x0 = std::clamp(x, 0, width), y0 = std::clamp(y, 0, height);
  const int x1 = std::clamp(x + w, 0, width), y1 = std::clamp(y + h, 0, height);
  double sum[4] = {0, 0, 0, 0};
  const double n = double(x1 - x0) * double(y1 - y0);
  // A rectangle wholly outside has both edges clamped to the same value, so n is 0 and the
  // division below must not happen.
  if (n <= 0) return {0, 0, 0, 0};
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx)
      for (int c = 0; c < 4; ++c) sum[c] += pixels[(static_cast<std::size_t>(yy) * width + xx) * 4 + c];
  return {float(sum[0] / n / 255.0), float(sum[1] / n / 255.0), float(sum[2] / n / 255.0),
          float(sum[3] / n / 255.0)};
}

bool WritePng(const Image& image, const std::string& path, std::string* error) {
  if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    if (error) *error = "no image to write";
    return false;
  }
  std::string bytes;
  // stb takes a plain function pointer, so the lambda captures nothing and gets the string through
  // context.
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.pixels.data(),
                              image.width * 4)) {
    if (error) *error = "PNG encoding failed";
    return false;
  }
  if (!WriteFileAtomic(path, bytes)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

Image ReadPng(const std::string& path, std::string* error) {
  Image image;
  const auto bytes = ReadFile(path);
  if (!bytes) {
    if (error) *error = "cannot read " + path;
    return image;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb expand any source to RGBA, which the w * h * 4 copy below relies on.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                        static_cast<int>(bytes->size()), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = path + " is not a readable image";
    return image;
  }
  image.width = w;
  image.height = h;
  image.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return image;
}

}  // namespace moto
