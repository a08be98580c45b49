// The first-ride hints of a race scene, on its canvas, in the player's
// language with the player's keys in them.
#pragma once

namespace moto {

class Engine;
class Transform;
class RaceStart;
class MBike;

void AddFirstRideHints(Engine& e, Transform& canvas, RaceStart& countdown, MBike* bike);

}  // namespace moto
