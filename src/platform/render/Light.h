// The sun: one directional light along its transform's forward, casting
// shadows from the renderers whose shadow-casting mode allows it.
#pragma once

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace moto {

enum class LightShadows { None, Hard, Soft };

class Light final : public Behaviour {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.75f;  // 0 no darkening .. 1 shadowed ground gets sky light only
  float shadowBias = 0.05f;      // metres along the light, against acne

  Vec3 direction() const { return transform().forward(); }
};

}  // namespace moto
