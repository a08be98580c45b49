// The course's soft edges: the fences, tapes and bales along the track and
// the invisible boundary near the world's edge. A bike that reaches one is
// slowed and turned back along it, as a rider brushing a tape or bouncing
// off a bale would be, instead of riding through or stopping dead.
#pragma once

#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Component.h"

namespace moto {

// One straight piece of an edge, on the ground.
struct FenceSegment {
  Vec3 centre{0.0f};
  Vec3 along{0.0f, 0.0f, 1.0f};   // unit, horizontal
  Vec3 inward{1.0f, 0.0f, 0.0f};  // unit, horizontal, towards the side a bike belongs on
  float halfLength = 2.5f;        // m
  float height = 4.0f;            // m above or below the centre it still reaches
};

class CourseFence final : public Behaviour {
 public:
  std::vector<FenceSegment> segments;
  float reach = 0.5f;    // m: a bike's centre this close to the line touches it
  float depth = 3.0f;    // m beyond the line that still counts (past it the bike is through)
  float bounce = 0.3f;   // share of the speed into the edge sent back
  float rubDrag = 1.0f;  // per second, of the speed along the edge while touching

  void FixedUpdate() override;

 private:
  void Push(class Rigidbody& body, const FenceSegment& s, float dt) const;
};

}  // namespace moto
