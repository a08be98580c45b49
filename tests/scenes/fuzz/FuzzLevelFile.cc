// libFuzzer target for the level files (assets/levels/*.json): any text
// either becomes a level whose every number is finite and whose lists the
// builder can walk, or one line naming the file and the fault.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "scenes/level/LevelData.h"

namespace {

bool Finite(const moto::Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(const moto::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void CheckLevel(const moto::LevelData& L) {
  const moto::TerrainSettings& t = L.terrain;
  for (float v :
       {t.size, t.spacing, t.baseHeight, t.hillHeight, t.hillScale, t.rimHeight, t.rimWidth, L.track.width,
        L.track.shoulder, L.track.smoothing, L.track.maxGrade, L.track.sink, L.pathNodeSpacing, L.startAt,
        L.finishAt, L.minCoinTime, L.maxCoinTime, L.weather.fogDensity})
    if (!std::isfinite(v)) std::abort();
  if (!(t.spacing > 0) || !(L.pathNodeSpacing > 0)) std::abort();
  for (const moto::Vec2& p : L.track.points)
    if (!Finite(p)) std::abort();
  for (const moto::TrackFeature& f : L.track.features)
    if (!std::isfinite(f.at) || !std::isfinite(f.length) || !std::isfinite(f.height)) std::abort();
  for (const moto::RespawnZone& z : L.respawnZones)
    if (!Finite(z.center) || !Finite(z.size) || !std::isfinite(z.depth)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const moto::LevelLoadResult result = moto::ParseLevel(text, "fuzz.json");
  if (result.level)
    CheckLevel(*result.level);
  else if (result.error.rfind("fuzz.json: ", 0) != 0 || result.error.find('\n') != std::string::npos)
    std::abort();
  return 0;
}
