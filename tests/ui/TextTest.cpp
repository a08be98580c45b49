// Text shaping for the nine menu languages: every character has a glyph
// (no missing-glyph boxes), Chinese falls back to the CJK font, Arabic is
// joined and runs right to left, mixed lines keep each script's order; and
// the drawn ui_test scene shows ink on every language's line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/OverlayRaster.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextShaper.h"
#include "platform/ui/UISystem.h"
#include "scenes/UiTestScene.h"
#include "support/TempDir.h"

namespace moto::test {
namespace {

const FontLibrary& Fonts() { return FontLibrary::Shared(); }

ShapedLine ShapeOne(const std::string& text) {
  ShapedText shaped = ShapeText(Fonts(), text, ShapeSettings{32.0f});
  EXPECT_EQ(shaped.lines.size(), 1u);
  return shaped.lines.empty() ? ShapedLine{} : shaped.lines[0];
}

TEST(TextShaping, BothFontsAreFound) {
  ASSERT_EQ(Fonts().faceCount(), 2)
      << "DejaVu Sans and Noto Sans CJK are needed (fonts-dejavu-core, fonts-noto-cjk)";
  EXPECT_EQ(Fonts().FontFor(U'ğ'), 0);
  EXPECT_EQ(Fonts().FontFor(U'ж'), 0);
  EXPECT_EQ(Fonts().FontFor(U'ب'), 0);
  EXPECT_EQ(Fonts().FontFor(U'车'), 1);
}

TEST(TextShaping, EveryLanguageLineHasAGlyphForEveryCharacter) {
  for (const auto& [name, text] : UiTestLanguageLines()) {
    SCOPED_TRACE(name);
    const ShapedLine line = ShapeOne(text);
    EXPECT_FALSE(line.glyphs.empty());
    for (const ShapedGlyph& g : line.glyphs) EXPECT_NE(g.glyph, 0u) << "box at byte " << g.cluster;
    EXPECT_GT(line.width, 100.0f);
  }
}

TEST(TextShaping, ArabicIsJoinedAndRightToLeft) {
  const std::string word = "سباق";  // four letters that join
  const ShapedLine line = ShapeOne(word);
  ASSERT_EQ(line.glyphs.size(), 4u);
  // Shown left to right, the glyphs run from the last letter to the first.
  for (std::size_t i = 1; i < line.glyphs.size(); ++i)
    EXPECT_LT(line.glyphs[i].cluster, line.glyphs[i - 1].cluster);
  // Joined letters take their initial, medial and final forms, not the
  // isolated ones each letter has alone.
  std::vector<std::uint32_t> offsets;
  const std::u32string letters = DecodeUtf8(word, &offsets);
  int contextual = 0;
  for (std::size_t k = 0; k < letters.size(); ++k) {
    const std::uint32_t isolated = ShapeOne(EncodeUtf8(letters.substr(k, 1))).glyphs.at(0).glyph;
    const auto joined = std::find_if(line.glyphs.begin(), line.glyphs.end(),
                                     [&](const ShapedGlyph& g) { return g.cluster == offsets[k]; });
    ASSERT_NE(joined, line.glyphs.end());
    if (joined->glyph != isolated) ++contextual;
  }
  EXPECT_GE(contextual, 3) << "the first three letters of this word join to the next";
}

// The byte offset where the visual run of a script starts and its direction.
TEST(TextShaping, MixedLinesKeepEachScriptsOrder) {
  const std::string latinFirst = "Score المرحلة end";
  const ShapedLine a = ShapeOne(latinFirst);
  const std::size_t arabicAt = latinFirst.find("ال"), endAt = latinFirst.find("end");
  std::vector<std::uint32_t> order;
  for (const ShapedGlyph& g : a.glyphs) order.push_back(g.cluster);
  // "Score " first and in order, then the Arabic word reversed, then "end".
  EXPECT_EQ(order.front(), 0u);
  EXPECT_EQ(order.back(), endAt + 2);
  std::vector<std::uint32_t> arabic;
  for (std::uint32_t c : order)
    if (c >= arabicAt && c < endAt - 1) arabic.push_back(c);
  ASSERT_GE(arabic.size(), 5u);
  EXPECT_TRUE(std::is_sorted(arabic.rbegin(), arabic.rend()));
  const auto firstArabic = std::find(order.begin(), order.end(), arabic.front()) - order.begin();
  EXPECT_EQ(firstArabic, 6) << "the Arabic word follows the six glyphs of 'Score '";

  // A line that starts in Arabic reads right to left: the Latin word at its end
  // is shown at the left.
  const std::string arabicFirst = "مرحبا abc";
  const ShapedLine b = ShapeOne(arabicFirst);
  const std::size_t latinAt = arabicFirst.find("abc");
  EXPECT_EQ(b.glyphs.front().cluster, latinAt);
  EXPECT_EQ(b.glyphs.back().cluster, 0u);
}

TEST(TextShaping, WrapsAtSpacesAndBetweenIdeographs) {
  const ShapedText latin = ShapeText(Fonts(), "one two three four five six", ShapeSettings{32.0f, 200.0f});
  EXPECT_GT(latin.lines.size(), 1u);
  for (const ShapedLine& l : latin.lines) EXPECT_LE(l.width, 200.0f);
  const ShapedText chinese = ShapeText(Fonts(), "单人比赛车库商店选项退出", ShapeSettings{32.0f, 130.0f});
  EXPECT_EQ(chinese.lines.size(), 3u);  // four ideographs of 32 px to a line
  const ShapedText lines = ShapeText(Fonts(), "a\nb\n", ShapeSettings{32.0f});
  EXPECT_EQ(lines.lines.size(), 3u);
}

TEST(TextShaping, DamagedUtf8ShowsReplacementCharacters) {
  const std::string bad = std::string("ok") + char(0xC3) + char(0x28) + char(0xFF);
  const std::u32string decoded = DecodeUtf8(bad);
  EXPECT_EQ(decoded, (std::u32string{U'o', U'k', 0xFFFD, U'(', 0xFFFD}));
  EXPECT_NO_FATAL_FAILURE(ShapeOne(bad));
}

// The scene drawn on the CPU: each language's line has text-coloured pixels
// spread across its width.
TEST(TextDrawing, UiTestSceneShowsEveryLanguage) {
  Engine engine;
  UISystem& ui = UISystem::Install(engine);
  engine.scenes().Register("ui_test", BuildUiTestScene);
  engine.scenes().LoadScene("ui_test");
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
  const RgbaPicture pic =
      RasteriseOverlay(engine.overlay(), engine.screen().width, engine.screen().height, Color{0, 0, 0, 1});
  const Canvas* canvas = engine.FindObjectOfType<Canvas>();
  ASSERT_NE(canvas, nullptr);
  for (const auto& [name, text] : UiTestLanguageLines()) {
    SCOPED_TRACE(name);
    const Text* t = engine.Find("Canvas/" + name)->GetComponent<Text>();
    Vec2 min, max;
    CanvasRectToScreen(*canvas, t->canvasRect(), min, max);
    int bright = 0, columns = 0;
    for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x) {
      bool inked = false;
      for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y) {
        const std::uint8_t* p =
            &pic.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(pic.width) +
                         static_cast<std::size_t>(x)) *
                        4];
        if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++bright, inked = true;
      }
      columns += inked;
    }
    EXPECT_GT(bright, 300);
    EXPECT_GT(columns, 150) << "ink across the line";
  }
  EXPECT_GT(ui.atlas().glyphCount(), 120u);  // Latin, Cyrillic, Arabic and Chinese glyphs
}

}  // namespace
}  // namespace moto::test

namespace moto::test {
namespace {

// A configured font folder is searched before the system's paths; a folder
// without the fonts falls back to them.
TEST(FontLookup, ConfiguredFolderComesFirst) {
  const ::moto::test::TempDir tmp;
  const std::filesystem::path dir = tmp.path();
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(FontLibrary::Shared().face(0).file, dir / "DejaVuSans.ttf",
                             std::filesystem::copy_options::overwrite_existing);
  FontLibrary::SetFontFolder(dir.string());
  {
    FontLibrary fonts;
    ASSERT_EQ(fonts.faceCount(), 2);
    EXPECT_EQ(fonts.face(0).file, (dir / "DejaVuSans.ttf").string());
    EXPECT_EQ(fonts.face(1).file, FontLibrary::Shared().face(1).file);
  }
  FontLibrary::SetFontFolder((dir / "absent").string());
  {
    FontLibrary fonts;
    EXPECT_EQ(fonts.faceCount(), 2);
    EXPECT_EQ(fonts.face(0).file, FontLibrary::Shared().face(0).file);
  }
  FontLibrary::SetFontFolder("");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace moto::test

namespace moto::test {
namespace {

// Text for 2D layers outside the canvases (an ad panel's title): centred on
// the point, as tall as asked.
TEST(TextDrawing, LineCentredOnAScreenPoint) {
  Engine engine;
  UISystem& ui = UISystem::Install(engine);
  OverlayDrawList list;
  ui.DrawTextLine(list, "Garaj 车库", Vec2(640, 360), 48.0f, Color{1, 1, 1, 1});
  ASSERT_FALSE(list.vertices.empty());
  Vec2 lo(1e9f), hi(-1e9f);
  for (const OverlayVertex& v : list.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, 640.0f, 4.0f);
  EXPECT_NEAR((lo.y + hi.y) * 0.5f, 360.0f, 8.0f);
  EXPECT_LE(hi.y - lo.y, 48.0f);
  EXPECT_GT(hi.y - lo.y, 24.0f);
  const std::uint64_t version = ui.atlas().image()->version;
  ui.DrawTextLine(list, "Garaj 车库", Vec2(100, 100), 48.0f, Color{1, 1, 1, 1});
  EXPECT_EQ(ui.atlas().image()->version, version) << "no new glyphs, no new upload";
}

}  // namespace
}  // namespace moto::test
