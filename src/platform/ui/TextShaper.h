// Turns a UTF-8 text into positioned glyphs: lines (explicit breaks and
// word wrap), right-to-left ordering of each line (FriBiDi), the font of
// each character, and HarfBuzz shaping of each run (Arabic letters joined).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace moto {

class FontLibrary;

struct ShapedGlyph {
  int font = 0;
  std::uint32_t glyph = 0;    // 0 is the font's missing-glyph box
  float x = 0.0f;             // pen position, pixels from the line's left edge
  float y = 0.0f;             // pixels below the baseline (HarfBuzz offsets, y down)
  std::uint32_t cluster = 0;  // byte offset of its character in the source text
};

struct ShapedLine {
  std::vector<ShapedGlyph> glyphs;  // left to right as shown
  float width = 0.0f;
  std::size_t begin = 0, end = 0;  // byte range of the source text
};

struct ShapedText {
  std::vector<ShapedLine> lines;
  float pixelSize = 0.0f;
  float ascender = 0.0f;    // pixels above the baseline of a line
  float lineHeight = 0.0f;  // pixels from one baseline to the next
  float width() const;
  float height() const { return lineHeight * static_cast<float>(lines.size()); }
};

struct ShapeSettings {
  float pixelSize = 16.0f;
  float wrapWidth = 0.0f;  // pixels; 0 = lines break only at '\n'
  float lineSpacing = 1.0f;
};

ShapedText ShapeText(const FontLibrary& fonts, std::string_view utf8, const ShapeSettings& settings);

// UTF-8 helpers shared by the text entry field.
std::u32string DecodeUtf8(std::string_view utf8, std::vector<std::uint32_t>* byteOffsets = nullptr);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace moto
