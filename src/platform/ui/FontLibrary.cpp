/*
 * Finds a font file for each wanted family and opens it twice, once in FreeType for glyph lookup
 * and rasterising and once in HarfBuzz for shaping. The constructor does all the loading, so the
 * folder has to be set before Shared is first called. Faces are kept in load order, and that
 * position is the font index used elsewhere: face 0 supplies the line metrics and is the fallback
 * for uncovered characters. A family that fails to load is skipped with a warning.
 */
#include "platform/ui/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"

namespace moto {

namespace {

std::string& FontFolder() {
  // A function-local static is built on first call, so the folder can be set before any library
  // exists.
  static std::string folder;
  return folder;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  // The error_code overload reports an unreadable path as false instead of throwing.
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// fontconfig's answer for a family name (a fixed query, never user text).
std::string FcMatch(const char* family) {
  // The family is placed inside single quotes in a shell command, so it must contain no quote
  // itself; the names come from the fixed table below.
  std::string cmd = std::string("fc-match -f '%{file}' '") + family + "' 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  // Output longer than the buffer arrives in pieces, which the loop joins.
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  return out;
}

struct FontWanted {
  const char* family;
  std::vector<const char*> fileNames;  // in the configured folder
  std::vector<const char*> systemPaths;
};

const std::vector<FontWanted>& WantedFonts() {
  // Order matters: the first family that loads becomes face 0, and FontFor prefers earlier faces.
  static const std::vector<FontWanted> fonts = {
      {"DejaVu Sans", {"DejaVuSans.ttf"}, {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}},
      {"Noto Sans CJK SC",
       {"NotoSansCJK-Regular.ttc", "NotoSansCJKsc-Regular.otf", "NotoSansSC-Regular.otf"},
       {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc"}},
  };
  return fonts;
}

std::string Locate(const FontWanted& font) {
  std::string folder = FontFolder();
  // The environment variable counts only when no folder was set in code.
  if (folder.empty())
    if (const char* env = std::getenv("MOTO_FONT_DIR")) folder = env;
  if (!folder.empty())
    for (const char* name : font.fileNames)
      if (Exists(folder + "/" + name)) return folder + "/" + name;
  for (const char* path : font.systemPaths)
    if (Exists(path)) return path;
  std::string matched = FcMatch(font.family);
  // fontconfig always answers something; only take a file of the family.
  const std::string stem = std::filesystem::path(matched).filename().string();
  // Compares the first eight letters of the family without spaces: "Noto Sans CJK SC" becomes
  // "NotoSansCJKSC", so the file name must contain "NotoSans".
  std::string compact;
  for (char c : std::string(font.family))
    if (c != ' ') compact += c;
  if (Exists(matched) && stem.find(compact.substr(0, 8)) != std::string::npos) return matched;
  return {};
}

}  // namespace

FontLibrary& FontLibrary::Shared() {
  static FontLibrary library;
  return library;
}

void FontLibrary::SetFontFolder(std::string folder) { FontFolder() = std::move(folder); }

FontLibrary::FontLibrary() {
  // On failure no faces are loaded, so the metric getters return their fixed defaults and the
  // destructor has nothing to release.
  if (FT_Init_FreeType(&library_) != 0) {
    Log::Error("ui: FreeType did not start; texts are not drawn");
    library_ = nullptr;
    return;
  }
  LoadFonts();
}

FontLibrary::~FontLibrary() {
  // Fonts and faces go before the library, because FT_Done_FreeType also frees faces still open
  // and a later FT_Done_Face would touch freed memory.
  for (auto& f : faces_) {
    hb_font_destroy(f->hbFont);
    FT_Done_Face(f->ftFace);
  }
  if (library_) FT_Done_FreeType(library_);
}

void FontLibrary::LoadFonts() {
  for (const FontWanted& font : WantedFonts()) {
    const std::string file = Locate(font);
    if (file.empty() || !AddFace(file, font.family))
      Log::Warning(Str("ui: font '", font.family, "' not found; its characters show as boxes"));
  }
}

// A collection (.ttc) holds several faces; take the one of the wanted family
// (the simplified-Chinese face of Noto CJK), else the first.
bool FontLibrary::AddFace(const std::string& file, const std::string& familyWanted) {
  FT_Face probe = nullptr;
  // A negative index makes FreeType only examine the file, which is enough to read the number of
  // faces.
  if (FT_New_Face(library_, file.c_str(), -1, &probe) != 0) return false;
  const long count = probe->num_faces;
  FT_Done_Face(probe);
  int chosen = 0;
  for (long i = 0; i < count; ++i) {
    FT_Face f = nullptr;
    if (FT_New_Face(library_, file.c_str(), i, &f) != 0) continue;
    // Needs an exact family name; if no face matches, chosen stays 0.
    const bool match = f->family_name && familyWanted == f->family_name;
    FT_Done_Face(f);
    if (match) {
      chosen = static_cast<int>(i);
      break;
    }
  }
  auto face = std::make_unique<FontFace>();
  face->file = file;
  face->faceIndex = chosen;
  if (FT_New_Face(library_, file.c_str(), chosen, &face->ftFace) != 0) return false;
  hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(chosen));
  // HarfBuzz objects are reference counted: the face keeps the blob and the font keeps the face,
  // so only the local references are dropped here.
  hb_blob_destroy(blob);
  face->hbFont = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  hb_ot_font_set_funcs(face->hbFont);
  face->unitsPerEm = face->ftFace->units_per_EM > 0 ? face->ftFace->units_per_EM : 1000;
  const float em = static_cast<float>(face->unitsPerEm);
  face->ascender = static_cast<float>(face->ftFace->ascender) / em;
  // FreeType gives the descender as negative, hence the sign change. With 1000 units per em,
  // ascender 800, descender -200 and height 1100, the results are 0.8, 0.2 and a line gap of 0.1.
  face->descender = -static_cast<float>(face->ftFace->descender) / em;
  face->lineGap = static_cast<float>(face->ftFace->height) / em - face->ascender - face->descender;
  Log::Info(Str("ui: font ", file, " face ", chosen));
  faces_.push_back(std::move(face));
  return true;
}

bool FontLibrary::Covers(int font, char32_t codePoint) const {
  if (font < 0 || font >= faceCount()) return false;
  // FreeType returns glyph index 0 for a character the font lacks.
  return FT_Get_Char_Index(faces_[static_cast<std::size_t>(font)]->ftFace, codePoint) != 0;
}

int FontLibrary::FontFor(char32_t codePoint) const {
  for (int i = 0; i < faceCount(); ++i)
    if (Covers(i, codePoint)) return i;
  return 0;
}

float FontLibrary::ascender() const { return faces_.empty() ? 0.8f : faces_[0]->ascender; }
float FontLibrary::descender() const { return faces_.empty() ? 0.2f : faces_[0]->descender; }
float FontLibrary::lineHeight() const {
  return faces_.empty() ? 1.2f : faces_[0]->ascender + faces_[0]->descender + faces_[0]->lineGap;
}

}  // namespace moto
