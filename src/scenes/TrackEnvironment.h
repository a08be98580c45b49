// The world of a race scene built from a laid-out level: the carved terrain
// (drawn and solid), sun, sky and fog for the level's weather, the props, the
// respawn zones, the finish trigger, the path nodes and the start grid. The
// race scene adds the bikes, riders, cameras and the race screen on top.
#pragma once

#include <array>

#include "common/Layers.h"
#include "platform/core/Object.h"
#include "scenes/level/LevelLayout.h"

namespace moto {

class Engine;
class GameObject;
class RenderSettings;
class Transform;

struct TrackObjects {
  Ref<GameObject> terrain;             // "Terrain", layer 8: drawn ground and its collider
  Ref<GameObject> finish;              // "finish", layer 21: a trigger across the track
  Ref<Transform> pathGroup;            // "pathGroup": node 0 itself, the other nodes below it in order
  std::array<Ref<Transform>, 4> grid;  // "grid0".."grid3": where the riders line up, slot 0 the player's
  Ref<GameObject> sun;                 // "Sun"
  Ref<RenderSettings> renderSettings;  // "RenderSettings": fog, sky and ambient light
};

TrackObjects BuildTrackEnvironment(Engine& engine, const LevelLayout& layout);

}  // namespace moto
