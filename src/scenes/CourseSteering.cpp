/*
 * Turns the bike's path into a steering share between -1 and 1: it walks the path to a point far
 * enough ahead, takes that point's bearing in the bike's own frame and divides by the wheel's full
 * lock.
 */
#include "scenes/CourseSteering.h"

#include <algorithm>
#include <cmath>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "bike/RaceFacts.h"

namespace moto {

std::optional<float> CourseSteering::SteerAhead() const {
  const MBike* b = bike.get();
  const AiMotorv3* t = b ? b->aiScript.get() : nullptr;
  if (!t || t->path.size() < 2 || !b->dB1 || !b->dB1->Basladi || t->isFinishLine || b->crashed ||
      b->restartBike)
    return std::nullopt;
  const int last = static_cast<int>(t->path.size()) - 1;
  const Vec3 p = b->transform().position();
  const float reach = lookAheadBase + lookAheadPerSpeed * std::fabs(b->bikeSpeed) / 3.6f;
  Vec3 aim = p;
  // At 72 km/h the reach is 5 + 0.35 * 20 = 12 m. When no remaining point is that far, the loop
  // ends with the last one as the aim.
  for (int i = std::min(t->pathindex + 1, last); i <= last; ++i) {
    aim = t->path[static_cast<std::size_t>(i)]->position();
    if (std::hypot(aim.x - p.x, aim.z - p.z) >= reach) break;
  }
  const Vec3 local = b->transform().InverseTransformPoint(Vec3(aim.x, p.y, aim.z));
  const float bearing = std::atan2(local.x, local.z) * 57.2957795f;  // degrees, + right
  // The wheel's full lock, as the bike turns the input into an angle.
  const float lock =
      std::max(1.0f, b->tempMaxWheelAngle * ((b->Direksiyon_Katsayisi + (b->Engine - 63.0f) / 60.0f) * 0.8f));
  return std::clamp(bearing / lock, -1.0f, 1.0f);
}

}  // namespace moto
