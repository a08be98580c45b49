// "storm_test": a pack-5 mountain track at night in a thunderstorm, seen
// from beside the start: the carved terrain, trees and rocks of the level's
// layout, rain around the camera and lightning with thunder. The storm
// screenshot in docs/ is taken here.
#pragma once

namespace moto {

class Engine;
class Terrain;
struct LevelLayout;

// Career level of the track shown (pack 5: a night storm).
inline constexpr int kStormTestLevel = 17;

void BuildStormTestScene(Engine& engine);

// The layout's carved heights and track mask as a renderable terrain on a
// new object "Terrain" (layer 8), sampled every `step` grid points.
Terrain& AddLayoutTerrain(Engine& engine, const LevelLayout& layout, int step = 2);

}  // namespace moto
