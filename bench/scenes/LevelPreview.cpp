// level_preview LEVEL.json|gen:N OUT.ppm: a top view of a laid-out level
// (a file, or generated career level N), for a quick look while authoring.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scenes/level/LevelGenerator.h"
#include "scenes/level/LevelLayout.h"

// Loads or generates a level, lays it out and writes its terrain as a binary PPM, one pixel per
// height sample, coloured by height, slope and track mask. A summary of the layout then goes to
// stdout. Bad usage or a level that fails to load returns 2, an output file that cannot be opened
// returns 1.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: level_preview LEVEL.json|gen:N OUT.ppm\n");
    return 2;
  }
  const std::string source = argv[1];
  const moto::LevelLoadResult r =
      source.rfind("gen:", 0) == 0
          ? moto::LevelLoadResult{moto::GenerateLevel(std::atoi(source.c_str() + 4), moto::LevelKind::Career),
                                  ""}
          : moto::LoadLevelFile(source);
  if (!r.level) {
    std::fprintf(stderr, "%s\n", r.error.c_str());
    return 2;
  }
  const moto::LevelLayout L = moto::LayOutLevel(*r.level);
  const int n = L.terrain.samplesPerSide;
  float lo = 1e9f, hi = -1e9f;
  for (float h : L.terrain.heights) lo = std::min(lo, h), hi = std::max(hi, h);
  std::FILE* f = std::fopen(argv[2], "wb");
  if (!f) return 1;
  std::fprintf(f, "P6\n%d %d\n255\n", n, n);
  for (int j = n - 1; j >= 0; --j)  // north up
    for (int i = 0; i < n; ++i) {
      // Height scaled to 0..1 over this level's own range; the 1e-3 floor avoids dividing by zero
      // on flat terrain.
      const float t = (L.terrain.At(i, j) - lo) / std::max(1e-3f, hi - lo);
      const moto::Vec3 nrm = L.terrain.Normal(float(i), float(j));
      // Slopes facing +x and +z come out lighter, and the 0.55 floor keeps the others visible: a
      // normal of (0, 1, 0) gives 0.865.
      const float shade = 0.55f + 0.45f * std::max(0.0f, nrm.x * 0.5f + nrm.y * 0.7f + nrm.z * 0.5f);
      const float m = L.terrain.trackMask[static_cast<std::size_t>(j * n + i)] / 255.0f;
      // Ground colour, blended towards the track colour d by m. With t = 0.5, m = 0 and shade
      // 0.865, red is 255 * 0.865 * 0.45, stored as 99.
      const float g[3] = {0.25f + 0.4f * t, 0.45f + 0.35f * t, 0.2f + 0.2f * t};
      const float d[3] = {0.55f, 0.4f, 0.25f};
      unsigned char px[3];
      for (int c = 0; c < 3; ++c)
        px[c] = static_cast<unsigned char>(255.0f * std::min(1.0f, shade * (g[c] * (1 - m) + d[c] * m)));
      std::fwrite(px, 1, 3, f);
    }
  std::fclose(f);
  std::printf("track %.0f m, %zu path nodes, %zu props, heights %.1f .. %.1f m\ncontrol points:",
              L.track->length(), L.pathNodes.size(), L.props.size(), lo, hi);
  for (const moto::Vec2& p : L.data.track.points) std::printf(" [%.1f, %.1f]", p.x, p.y);
  std::printf("\nfeatures:");
  for (const moto::TrackFeature& f : L.data.track.features)
    std::printf(" {kind %d at %.0f length %.0f height %.1f}", static_cast<int>(f.kind), f.at, f.length,
                f.height);
  std::printf("\n");
  return 0;
}
