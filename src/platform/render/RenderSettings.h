// The look of a scene's outdoors: sky gradient, ambient light and distance
// fog. A scene puts one on any object; without one the defaults apply.
#pragma once

#include "common/MathTypes.h"
#include "platform/core/Component.h"

namespace moto {

struct Environment {
  Color skyZenith{0.28f, 0.48f, 0.80f, 1.0f};
  Color skyHorizon{0.72f, 0.82f, 0.92f, 1.0f};
  Color groundColor{0.36f, 0.33f, 0.28f, 1.0f};  // below the horizon, and ambient from below
  Color ambientSky{0.45f, 0.52f, 0.62f, 1.0f};   // ambient light from above
  bool fog = true;
  Color fogColor{0.72f, 0.80f, 0.88f, 1.0f};
  float fogStart = 60.0f;   // metres: no fog nearer
  float fogEnd = 450.0f;    // metres: all fog beyond
  float sunSize = 0.9995f;  // cosine of the sun disc's radius
};

class RenderSettings final : public Behaviour {
 public:
  Environment environment;
};

}  // namespace moto
