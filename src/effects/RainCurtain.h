// The rain the player rides through: thin streaks in a ring around the
// camera, falling. The streaks are one fixed mesh that repeats every
// `period` metres upwards; falling is the mesh sliding down its own axis
// and jumping back one period, which lands every streak where another was,
// so the rain never visibly resets and costs one draw call and no uploads.
#pragma once

#include <cstdint>
#include <memory>

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace moto {

struct RainSettings {
  int streaks = 1400;                      // per period of height
  float innerRadius = 2.5f;                // metres: none nearer the lens
  float outerRadius = 22.0f;               // metres: beyond, the fog hides rain anyway
  float period = 14.0f;                    // metres of height before the pattern repeats
  float streakLength = 0.6f;               // metres
  float streakWidth = 0.016f;              // metres
  float fallSpeed = 11.0f;                 // metres per second (heavy rain's terminal speed is 9-11)
  Color color{0.30f, 0.34f, 0.40f, 1.0f};  // at night, between flashes
  std::uint32_t seed = 3;
};

class RainCurtain : public Behaviour {
 public:
  RainSettings settings;
  Ref<GameObject> Cam;    // the curtain stays centred on it
  Ref<GameObject> sheet;  // child with the streaks, made by Build
  std::shared_ptr<Material> material;

  // The streak mesh on a child "RainSheet"; call once when building the scene.
  void Build();
  void LateUpdate() override;
};

// Three periods of streaks (one below, one around, one above the centre),
// each a pair of crossed quads so it reads from every side.
std::shared_ptr<Mesh> BuildRainMesh(const RainSettings& settings);

}  // namespace moto
