// Turns a phone accelerometer's reading into what the game reads: in g,
// gravity's direction (flat face up is (0, 0, -1)), and in the axes of the
// screen as it is currently turned, so "x" is always the player's left-right.
#pragma once

#include "common/MathTypes.h"

namespace moto {

// `metresPerSecond2`: SDL's reading (the force holding the device up, so a
// device at rest reads +9.8 away from the ground) in the device's natural
// axes. `sdlOrientation`: SDL_DisplayOrientation of the screen. Non-finite
// readings give the flat pose.
Vec3 AccelerationFromSensor(const Vec3& metresPerSecond2, int sdlOrientation);

}  // namespace moto
