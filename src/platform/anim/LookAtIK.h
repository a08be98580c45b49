// The rider's gaze: turns the head (with a little of the neck, chest and
// spine) towards a point, by a weight and within a cone a neck can manage.
#pragma once

#include "common/MathTypes.h"
#include "platform/core/Transform.h"

namespace moto {

struct LookAtSettings {
  // Largest turn of the head away from its animated direction, degrees.
  float maxAngle = 70.0f;
  // Of the part of the turn left to the head, the share the neck takes.
  float neckShare = 0.4f;
};

struct LookAtGoal {
  Vec3 position{0.0f};
  // 0 leaves the animated gaze, 1 turns it fully (within the cone).
  float weight = 0.0f;
  // Share of the turn the spine and chest take (0..1), half each.
  float bodyWeight = 0.2f;
};

struct LookAtBones {
  Transform* spine = nullptr;
  Transform* chest = nullptr;
  Transform* neck = nullptr;
  Transform* head = nullptr;
};

// The head's forward (+z) ends `weight` of the way from its animated
// direction to the point, the whole turn clamped to the settings' cone.
void SolveLookAt(const LookAtBones& bones, const LookAtGoal& goal, const LookAtSettings& settings);

// The same on a copy of the poses (PoseTree nodes, -1 for none), to the bit.
class PoseTree;
struct LookAtNodes {
  int spine = -1, chest = -1, neck = -1, head = -1;
};
void SolveLookAt(PoseTree& tree, const LookAtNodes& nodes, const LookAtGoal& goal,
                 const LookAtSettings& settings);

}  // namespace moto
