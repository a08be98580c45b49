/*
 * Decodes text to code points with their byte offsets, cuts it into paragraphs at newlines and
 * wraps each one by shaping candidate lines and measuring them. A line is split into runs of one
 * direction in shown order, then into pieces of one font, and each piece is shaped with the pen
 * starting at the line's width so far. Indices count code points until the results are stored,
 * where the offsets turn them back into bytes. The offsets need one entry more than the code
 * points, because a line's end is looked up as well.
 */
#include "platform/ui/TextShaper.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/ui/FontLibrary.h"

namespace moto {

namespace {

// --- UTF-8 -----------------------------------------------------------------

char32_t DecodeOne(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits give the length; a stray continuation byte matches none and gives 0.
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
    ++i;
    return 0xFFFD;  // a damaged byte shows as the replacement character
  }
  // The mask keeps the lead byte's payload. For E2 82 AC it leaves 2, and adding six bits from
  // each following byte gives 0x82, then 0x20AC.
  char32_t cp = len == 1 ? b : b & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    // Only the lead byte is consumed, so decoding resumes at the next byte, which may start a
    // valid character.
    if ((c >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += static_cast<std::size_t>(len);
  return cp;
}

bool IsBreakableAfter(char32_t cp) { return cp == U' ' || cp == U'\t'; }
// Chinese text wraps between any two ideographs.
bool IsIdeograph(char32_t cp) { return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF); }
// The range test comes first because isalnum accepts only values that fit an unsigned char.
bool IsNeutral(char32_t cp) {
  return cp < 0x80 ? !std::isalnum(static_cast<int>(cp)) : (cp >= 0x2000 && cp <= 0x206F);
}

// --- one line ----------------------------------------------------------------

struct Run {
  std::size_t begin, end;  // indices into the line's code points
  // Even levels read left to right, odd ones right to left.
  int level;
};

// Splits a line into runs of one embedding level, then puts them in the
// order they are shown: from the highest level down to the lowest odd one,
// every sequence at that level or above is reversed.
std::vector<Run> VisualRuns(const std::u32string& text, FriBidiParType base) {
  const auto n = static_cast<FriBidiStrIndex>(text.size());
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  std::vector<FriBidiLevel> levels(text.size());
  const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
  fribidi_get_bidi_types(chars, n, types.data());
  fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
  FriBidiParType dir = base;
  // A result of 0 means failure; the line is then treated as plain left-to-right text.
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &dir, levels.data()) == 0)
    std::fill(levels.begin(), levels.end(), FriBidiLevel(0));
  std::vector<Run> runs;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (runs.empty() || runs.back().level != levels[i])
      runs.push_back({i, i + 1, levels[i]});
    else
      runs.back().end = i + 1;
  }
  // With no odd level, 255 stays above the highest level found in such a line and the reordering
  // loop does not run.
  int highest = 0, lowestOdd = 255;
  for (const Run& r : runs) {
    highest = std::max(highest, r.level);
    if (r.level % 2) lowestOdd = std::min(lowestOdd, r.level);
  }
  // For runs A B C D at levels 0 1 2 1, level 2 reverses C alone and level 1 reverses B C D,
  // giving A D C B. Only whole runs move; characters inside stay in reading order for HarfBuzz.
  for (int level = highest; level >= lowestOdd; --level) {
    for (std::size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < runs.size() && runs[j].level >= level) ++j;
      std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
      i = j;
    }
  }
  return runs;
}

// The font of each character: the first that has it; spaces, punctuation
// and marks stay with the font before them when it has them, so runs are
// not split needlessly (and Arabic marks stay on their letters).
std::vector<int> FontsOf(const FontLibrary& fonts, const std::u32string& text) {
  std::vector<int> out(text.size(), 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t cp = text[i];
    const bool mark = (cp >= 0x300 && cp <= 0x36F) || (cp >= 0x64B && cp <= 0x65F) || cp == 0x670;
    if (i > 0 && (mark || IsNeutral(cp)) && fonts.Covers(out[i - 1], cp))
      out[i] = out[i - 1];
    else
      out[i] = fonts.FontFor(cp);
  }
  return out;
}

// Appends the glyphs of one piece to the line and moves its width on. The text and offsets are
// those of the line, not of the whole source.
void ShapeRun(const FontLibrary& fonts, const std::u32string& text, const std::vector<std::uint32_t>& offsets,
              std::size_t begin, std::size_t end, int font, bool rtl, float pixelSize, ShapedLine& line) {
  if (fonts.faceCount() == 0) return;
  const FontFace& face = fonts.face(font);
  hb_buffer_t* buffer = hb_buffer_create();
  // The whole line is context, so letters join across font changes.
  hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                      static_cast<int>(text.size()), static_cast<unsigned>(begin),
                      static_cast<int>(end - begin));
  hb_buffer_set_direction(buffer, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  // Fills in only what is still unset, such as the script, so the direction has to be set before
  // it.
  hb_buffer_guess_segment_properties(buffer);
  // Positions are in 1/64 pixel: 20 pixels give a scale of 1280, and an advance of 704 is 11
  // pixels. The scale stays on the shared font, so it is set for each piece.
  const int scale = static_cast<int>(std::lround(pixelSize * 64.0f));
  hb_font_set_scale(face.hbFont, scale, scale);
  hb_shape(face.hbFont, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  // HarfBuzz returns glyphs from left to right even for right-to-left text, so the pen moves the
  // same way for both.
  for (unsigned i = 0; i < count; ++i) {
    ShapedGlyph g;
    g.font = font;
    g.glyph = info[i].codepoint;
    // The offset shifts this glyph alone; only the advance moves the pen.
    g.x = line.width + static_cast<float>(pos[i].x_offset) / 64.0f;
    g.y = -static_cast<float>(pos[i].y_offset) / 64.0f;
    // The cluster is an index into the line's text; a ligature carries that of its first
    // character.
    g.cluster = offsets[info[i].cluster];
    line.glyphs.push_back(g);
    line.width += static_cast<float>(pos[i].x_advance) / 64.0f;
  }
  // The glyph arrays belong to the buffer, so it is released only after they have been read.
  hb_buffer_destroy(buffer);
}

ShapedLine ShapeLine(const FontLibrary& fonts, const std::u32string& all,
                     const std::vector<std::uint32_t>& offsets, std::size_t begin, std::size_t end,
                     FriBidiParType base, float pixelSize) {
  ShapedLine line;
  line.begin = offsets[begin];
  line.end = offsets[end];
  const std::u32string text = all.substr(begin, end - begin);
  // The extra entry keeps the end offset; the values remain byte positions in the whole source.
  const std::vector<std::uint32_t> lineOffsets(offsets.begin() + static_cast<long>(begin),
                                               offsets.begin() + static_cast<long>(end) + 1);
  // An empty line still has its byte range and counts towards the height of the text.
  if (text.empty()) return line;
  const std::vector<int> fontOf = FontsOf(fonts, text);
  for (const Run& run : VisualRuns(text, base)) {
    const bool rtl = run.level % 2 == 1;
    // Pieces of one font; a right-to-left run shows its last piece first.
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    for (std::size_t i = run.begin; i < run.end; ++i) {
      if (pieces.empty() || fontOf[i] != fontOf[pieces.back().first])
        pieces.push_back({i, i + 1});
      else
        pieces.back().second = i + 1;
    }
    if (rtl) std::reverse(pieces.begin(), pieces.end());
    for (const auto& [b, e] : pieces)
      ShapeRun(fonts, text, lineOffsets, b, e, fontOf[b], rtl, pixelSize, line);
  }
  return line;
}

// Measures by shaping in full, since kerning and joined letters make a width depend on
// neighbouring characters. Each trial break therefore costs a complete shaping.
float Advance(const FontLibrary& fonts, const std::u32string& all, const std::vector<std::uint32_t>& offsets,
              std::size_t begin, std::size_t end, FriBidiParType base, float pixelSize) {
  return ShapeLine(fonts, all, offsets, begin, end, base, pixelSize).width;
}

// Greedy wrap of one paragraph [begin, end): the longest start that fits,
// broken after a space or between ideographs; a word longer than the width
// gets a line of its own.
void WrapParagraph(const FontLibrary& fonts, const std::u32string& all,
                   const std::vector<std::uint32_t>& offsets, std::size_t begin, std::size_t end,
                   FriBidiParType base, const ShapeSettings& s, ShapedText& out) {
  std::size_t start = begin;
  while (true) {
    if (s.wrapWidth <= 0.0f || Advance(fonts, all, offsets, start, end, base, s.pixelSize) <= s.wrapWidth) {
      out.lines.push_back(ShapeLine(fonts, all, offsets, start, end, base, s.pixelSize));
      return;
    }
    // 0 can mean "none found" because a break lies at least one past the start.
    std::size_t best = 0;
    for (std::size_t i = start + 1; i < end; ++i) {
      const bool breakHere = IsBreakableAfter(all[i - 1]) || (IsIdeograph(all[i - 1]) && IsIdeograph(all[i]));
      if (!breakHere) continue;
      // Blanks before a break do not count, so a word is not pushed down by the space after it. If
      // "ab cd ef" is too wide but "ab cd" fits, best becomes 3, then 6, and the line is "ab cd".
      std::size_t visibleEnd = i;
      while (visibleEnd > start && IsBreakableAfter(all[visibleEnd - 1])) --visibleEnd;
      if (Advance(fonts, all, offsets, start, visibleEnd, base, s.pixelSize) > s.wrapWidth) break;
      best = i;
    }
    if (best == 0) {  // nothing fits: break at the first chance after the start
      // Looser than the search above: one ideograph is enough, whatever follows it. Without any
      // chance the rest of the paragraph becomes one overlong line.
      for (std::size_t i = start + 1; i < end && best == 0; ++i)
        if (IsBreakableAfter(all[i - 1]) || IsIdeograph(all[i - 1])) best = i;
      if (best == 0) best = end;
    }
    std::size_t visibleEnd = best;
    while (visibleEnd > start && IsBreakableAfter(all[visibleEnd - 1])) --visibleEnd;
    out.lines.push_back(ShapeLine(fonts, all, offsets, start, visibleEnd, base, s.pixelSize));
    if (best >= end) return;
    // best is past the old start, so each round consumes text and the loop ends.
    start = best;
  }
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8, std::vector<std::uint32_t>* byteOffsets) {
  std::u32string out;
  if (byteOffsets) byteOffsets->clear();
  for (std::size_t i = 0; i < utf8.size();) {
    if (byteOffsets) byteOffsets->push_back(static_cast<std::uint32_t>(i));
    out.push_back(DecodeOne(utf8, i));
  }
  // The closing entry is the total length: the bytes C3 A9 21 decode to two characters with
  // offsets 0, 2 and 3.
  if (byteOffsets) byteOffsets->push_back(static_cast<std::uint32_t>(utf8.size()));
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t cp : text) {
    // Surrogates and values past the Unicode range have no UTF-8 form, so they become the
    // replacement character.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      // Reverses DecodeOne: 0x20AC splits into 2, 2 and 0x2C, giving E2 82 AC.
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

float ShapedText::width() const {
  float w = 0.0f;
  for (const ShapedLine& l : lines) w = std::max(w, l.width);
  return w;
}

ShapedText ShapeText(const FontLibrary& fonts, std::string_view utf8, const ShapeSettings& settings) {
  ShapedText out;
  out.pixelSize = settings.pixelSize;
  out.ascender = fonts.ascender() * settings.pixelSize;
  // Spacing stretches the distance between baselines but not the ascender, so the first line stays
  // in place.
  out.lineHeight = fonts.lineHeight() * settings.pixelSize * settings.lineSpacing;
  std::vector<std::uint32_t> offsets;
  const std::u32string all = DecodeUtf8(utf8, &offsets);
  // Each line takes its direction from its paragraph's first strong letter.
  std::size_t begin = 0;
  // Runs one past the last character so the end of the text closes a paragraph too: "a" with a
  // newline gives two lines, and an empty text gives one empty line.
  for (std::size_t i = 0; i <= all.size(); ++i) {
    if (i < all.size() && all[i] != U'\n') continue;
    std::size_t end = i;
    // Drops the carriage return of a two-character line ending, which would otherwise be shaped as
    // a glyph.
    if (end > begin && all[end - 1] == U'\r') --end;
    WrapParagraph(fonts, all, offsets, begin, end, FRIBIDI_PAR_ON, settings, out);
    begin = i + 1;
  }
  return out;
}

}  // namespace moto
