// track_sheet OUT_DIR [LEVEL...]: for each level (career 1-20 by number,
// free ride N as fN) a PNG with the top-down map of the laid-out level and
// its height profile, the way tools/track-sheet draws docs/tracks/. The map:
// terrain shaded by height and slope, water blue, the track brown with its
// centreline coloured by feature, start green, finish white, respawn boxes
// red, props as dots. The profile: the ridden surface's height along the
// lap, coloured the same way.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "scenes/level/LevelLayout.h"
#include "scenes/level/LevelSource.h"
#include "scenes/level/MapCanvas.h"
#include "scenes/level/TrackMap.h"

namespace moto {
namespace {

constexpr int kMap = 560;      // pixels of the map's side
constexpr int kProfile = 150;  // pixels of the profile's height
constexpr int kTitle = 30;     // pixels of the title band

// The sheet: the map canvas with a few letters.
class Canvas : public MapCanvas {
 public:
  using MapCanvas::MapCanvas;
  // Capitals, digits and a few signs in a 5 x 7 cell, `scale` pixels a dot.
  void Text(int x, int y, const std::string& text, int scale, Rgb c) {
    for (char ch : text) {
      const unsigned char* rows = Glyph(ch);
      for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 5; ++i)
          if (rows[j] & (16 >> i))
            for (int b = 0; b < scale; ++b)
              for (int a = 0; a < scale; ++a) Set(x + i * scale + a, y + j * scale + b, c);
      x += 6 * scale;
    }
  }

 private:
  static const unsigned char* Glyph(char ch) {
    // clang-format off
    static const unsigned char digits[10][7] = {
        {14,17,19,21,25,17,14}, {4,12,4,4,4,4,14}, {14,17,1,2,4,8,31}, {31,2,4,2,1,17,14},
        {2,6,10,18,31,2,2}, {31,16,30,1,1,17,14}, {6,8,16,30,17,17,14}, {31,1,2,4,8,8,8},
        {14,17,17,14,17,17,14}, {14,17,17,15,1,2,12}};
    static const unsigned char letters[26][7] = {
        {14,17,17,31,17,17,17}, {30,17,17,30,17,17,30}, {14,17,16,16,16,17,14}, {30,17,17,17,17,17,30},
        {31,16,16,30,16,16,31}, {31,16,16,30,16,16,16}, {14,17,16,23,17,17,15}, {17,17,17,31,17,17,17},
        {14,4,4,4,4,4,14}, {7,2,2,2,2,18,12}, {17,18,20,24,20,18,17}, {16,16,16,16,16,16,31},
        {17,27,21,21,17,17,17}, {17,17,25,21,19,17,17}, {14,17,17,17,17,17,14}, {30,17,17,30,16,16,16},
        {14,17,17,17,21,18,13}, {30,17,17,30,20,18,17}, {15,16,16,14,1,1,30}, {31,4,4,4,4,4,4},
        {17,17,17,17,17,17,14}, {17,17,17,17,17,10,4}, {17,17,17,21,21,21,10}, {17,17,10,4,10,17,17},
        {17,17,10,4,4,4,4}, {31,1,2,4,8,16,31}};
    static const unsigned char dot[7] = {0,0,0,0,0,12,12}, dash[7] = {0,0,0,31,0,0,0},
                               blank[7] = {0,0,0,0,0,0,0}, slash[7] = {1,1,2,4,8,16,16};
    // clang-format on
    if (ch >= '0' && ch <= '9') return digits[ch - '0'];
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z') return letters[ch - 'A'];
    if (ch == '.') return dot;
    if (ch == '-') return dash;
    if (ch == '/') return slash;
    return blank;
  }
};

// The map, drawn as the career menu's level cards show it, at the sheet's size.
void DrawMap(Canvas& c, const LevelLayout& L, int top) {
  const Image map = DrawTrackMap(L, kMap);
  for (int y = 0; y < kMap; ++y)
    for (int x = 0; x < kMap; ++x) {
      const Color p = map.At(x, y);
      c.Set(x, top + y, {p.r, p.g, p.b});
    }
}

void DrawProfile(Canvas& c, const LevelLayout& L, int top) {
  const auto& samples = L.track->samples();
  float lo = 1e9f, hi = -1e9f;
  for (const TrackSample& t : samples) lo = std::min(lo, t.height), hi = std::max(hi, t.height);
  hi = std::max(hi, lo + 10.0f);
  const float span = L.track->length();
  for (int x = 0; x < kMap; ++x) {
    const float s = span * float(x) / float(kMap - 1);
    const TrackSample& t = L.track->At(s);
    const int y = top + kProfile - 12 - int((t.height - lo) / (hi - lo) * float(kProfile - 30));
    Color f;
    const Rgb col = FeatureColourAt(L, s, &f) ? Rgb{f.r, f.g, f.b} : Rgb{0.55f, 0.42f, 0.3f};
    for (int yy = y; yy < top + kProfile - 8; ++yy) c.Set(x, yy, col, 0.8f);
  }
  // A tick every 100 m.
  for (float s = 0; s < span; s += 100.0f) {
    const int x = int(s / span * float(kMap - 1));
    for (int y = top + kProfile - 8; y < top + kProfile; ++y) c.Set(x, y, {1, 1, 1});
  }
  char label[64];
  std::snprintf(label, sizeof label, "%.0f-%.0f M", lo, hi);
  c.Text(8, top + 6, label, 2, {1, 1, 1});
}

bool WriteSheet(const RaceSceneName& scene, const std::string& dir) {
  const LevelLoadResult r = LevelForScene(scene);
  if (!r.level) {
    std::fprintf(stderr, "%s\n", r.error.c_str());
    return false;
  }
  const LevelLayout L = LayOutLevel(*r.level);
  Canvas c(kMap, kTitle + kMap + kProfile);
  const bool free = scene.kind == LevelKind::FreeRide;
  char title[160];
  std::snprintf(title, sizeof title, "%s %d  %s  %.0f M", free ? "FREE RIDE" : "LEVEL", scene.number,
                L.data.name.c_str(), L.track->length());
  c.Text(8, 6, title, 3, {1, 1, 1});
  DrawMap(c, L, kTitle);
  DrawProfile(c, L, kTitle + kMap);
  const std::string path = dir + "/" + (free ? "freeride" : "level") + std::to_string(scene.number) + ".png";
  std::string error;
  if (!WritePng(c.ToImage(), path, &error)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  std::printf("%s: %.0f m, %zu features, %zu props\n", path.c_str(), L.track->length(),
              L.data.track.features.size(), L.props.size());
  // Where each feature starts along the lap, and where that is on the map.
  const char* kKinds[] = {"tabletop", "double",  "triple", "step-up",   "step-down",
                          "whoops",   "rollers", "berm",   "off-camber"};
  for (const TrackFeature& f : L.data.track.features) {
    const Vec3 at = L.track->SurfacePoint(f.at, 0.0f);
    std::printf("  %-10s at %6.0f m, %3.0f m long, %.1f m (x %.0f, z %.0f)\n",
                kKinds[static_cast<int>(f.kind)], f.at, f.length,
                f.kind == FeatureKind::Berm || f.kind == FeatureKind::OffCamber ? f.bank : f.height, at.x,
                at.z);
  }
  return true;
}

}  // namespace
}  // namespace moto

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: track_sheet OUT_DIR [N | fN ...]  (no levels: all 20 and free rides 1-4)\n");
    return 2;
  }
  std::vector<moto::RaceSceneName> scenes;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    const bool free = !a.empty() && a[0] == 'f';
    const int n = std::atoi(a.c_str() + (free ? 1 : 0));
    if (n < 1 || n > (free ? 4 : 20)) {
      std::fprintf(stderr, "track_sheet: %s is no level (1-20, f1-f4)\n", a.c_str());
      return 2;
    }
    scenes.push_back({free ? moto::LevelKind::FreeRide : moto::LevelKind::Career, n});
  }
  if (scenes.empty()) {
    for (int n = 1; n <= 20; ++n) scenes.push_back({moto::LevelKind::Career, n});
    for (int n = 1; n <= 4; ++n) scenes.push_back({moto::LevelKind::FreeRide, n});
  }
  bool ok = true;
  for (const auto& s : scenes) ok = moto::WriteSheet(s, argv[1]) && ok;
  return ok ? 0 : 1;
}
