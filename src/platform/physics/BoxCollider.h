// A box collider: the bike's frame, crates, ramps, finish gates.
#pragma once

#include "platform/physics/Collider.h"

namespace moto {

class BoxCollider final : public Collider {
 public:
  Vec3 size{1.0f};  // edge lengths in the object's axes, metres

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
  float Volume(const Vec3& scale) const override;
};

}  // namespace moto
