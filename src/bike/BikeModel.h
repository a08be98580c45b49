// The bike's drawn model, part by part, from its tuning's colours and its
// catalogue "model": tank, number plates, exhaust, frame, fork and wheels
// of the class's own shape. Only meshes: nothing here rides, collides or
// weighs, so every class rides on the same physics whatever it looks like.
#pragma once
#include "bike/BikeTuning.h"
#include "platform/core/Engine.h"

namespace moto {

// Body, tank, seat, plates, engine, frame and exhaust under "Motor".
void DrawBikeBody(moto::Engine& e, Transform& motor, const BikeTuning& t);
// The tyre, rim, hub and (front) brake disc of a wheel model at its axle.
void DrawBikeWheel(moto::Engine& e, Transform& wheel, const BikeTuning& t, bool front);
// The fork's upper half (clamps, bar, plate, fender) and the lower half
// that follows the front wheel.
void DrawBikeFork(moto::Engine& e, Transform& fork, Transform& lower, const BikeTuning& t);
// The front number plate (on the fork) and the side plates (on the body).
void DrawBikePlates(moto::Engine& e, Transform& motor, Transform& fork, const BikeTuning& t);
// The swingarm from the pivot back to the rear axle, `length` long.
void DrawBikeSwingarm(moto::Engine& e, Transform& arm, const BikeTuning& t, float length);

}  // namespace moto
