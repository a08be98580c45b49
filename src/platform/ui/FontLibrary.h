// The UI's fonts: DejaVu Sans (Latin, Cyrillic, Arabic) and Noto Sans CJK
// (Chinese), found in a configured folder, at Debian's paths or through
// fontconfig, and the choice of font per character (the first that has it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace moto {

struct FontFace {
  std::string file;
  int faceIndex = 0;
  FT_FaceRec_* ftFace = nullptr;
  hb_font_t* hbFont = nullptr;  // scaled in font units; the shaper rescales per call
  int unitsPerEm = 1000;
  float ascender = 0.8f;   // fractions of the em, from the primary font
  float descender = 0.2f;  // positive, below the baseline
  float lineGap = 0.0f;
};

class FontLibrary {
 public:
  // The process's fonts, loaded on first use.
  static FontLibrary& Shared();
  // Searched before the system paths: DejaVuSans.ttf and
  // NotoSansCJK-Regular.ttc (or .otf) in this folder. Call before first use;
  // "" (the default) also reads the MOTO_FONT_DIR environment variable.
  static void SetFontFolder(std::string folder);

  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  int faceCount() const { return static_cast<int>(faces_.size()); }
  const FontFace& face(int index) const { return *faces_[static_cast<std::size_t>(index)]; }
  // The first font that has a glyph for the code point; 0 when none has it
  // (it then shows the primary font's missing-glyph box).
  int FontFor(char32_t codePoint) const;
  bool Covers(int font, char32_t codePoint) const;
  // Metrics of the primary font, in ems.
  float ascender() const;
  float descender() const;
  float lineHeight() const;

  FT_LibraryRec_* freetype() const { return library_; }

 private:
  void LoadFonts();
  bool AddFace(const std::string& file, const std::string& familyWanted);

  FT_LibraryRec_* library_ = nullptr;
  std::vector<std::unique_ptr<FontFace>> faces_;
};

}  // namespace moto
