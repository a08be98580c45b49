// What the ground under a wheel is, as the effects and sounds tell it apart:
// the dust's colour and the tyre's note. One function reads it, so the
// terrain's track mask can give way to the ground's own material later.
#pragma once

#include "common/MathTypes.h"
#include "platform/physics/WheelCollider.h"

namespace moto {

enum class Surface { Dirt, Grass, Sand, Mud, Rock };

// Ground steeper than this (1 - normal.y) shows rock on the terrain, as its
// shader blends it in between 0.22 and 0.42.
inline constexpr float kRockSlope = 0.32f;

// The surface at a wheel's contact: on the terrain its slope (rock), its
// material when that is sand or mud, else its track mask (dirt above one
// half, grass below); any other collider (a prop, a ramp) counts as the
// track's dirt.
Surface SurfaceUnderWheel(const WheelHit& hit);

const char* SurfaceName(Surface s);
// Mid colour of the dust a tyre throws up from the surface.
Color DustColor(Surface s);

}  // namespace moto
