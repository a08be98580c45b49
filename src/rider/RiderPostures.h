// The postures of a motocross rider as poses and the animator set-up that
// blends them: seated on the bike as the base, with additive layers to tuck
// under throttle, stand on the pegs, lean into a turn and put a foot down.
//
// Riding poses put the armature's origin on the seat, under the rider's
// seat bones (the hips stand 0.10 m above it for a 1.75 m rider); the bind
// pose keeps it between the soles.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/HumanoidSkeleton.h"
#include "platform/anim/Pose.h"

namespace moto {

class Animator;

namespace rider_pose {
inline constexpr std::string_view kSeated = "Seated";
inline constexpr std::string_view kTucked = "Tucked";
inline constexpr std::string_view kStanding = "Standing";
inline constexpr std::string_view kLeanLeft = "LeanLeft";
inline constexpr std::string_view kLeanRight = "LeanRight";
inline constexpr std::string_view kFootDownLeft = "FootDownLeft";
inline constexpr std::string_view kFootDownRight = "FootDownRight";
}  // namespace rider_pose

// Parameters SetUpRiderAnimator declares.
namespace rider_param {
// Float 0..1: how far the rider is tucked behind the bars.
inline constexpr std::string_view kTuck = "Tuck";
// Float 0..1: how far the rider stands up on the pegs.
inline constexpr std::string_view kStand = "Stand";
// Float -1..1: lean of the body, negative to the left (-x).
inline constexpr std::string_view kLean = "Lean";
// Int bits: 1 the left foot is down, 2 the right foot (3 both).
inline constexpr std::string_view kFootDown = "FootDown";
}  // namespace rider_param

// The seven riding poses for a rider of the skeleton's height.
std::vector<Pose> BuildRiderPoses(const SkeletonSettings& skeleton = {});

// Adds the riding poses, the parameters above and the layers: "Seated"
// always, then, added on top, "Tucked" by Tuck, "Standing" by Stand,
// "LeanLeft" / "LeanRight" by the two halves of Lean, and each foot-down pose
// (on its own leg and a little of the hips) by its bit of FootDown.
void SetUpRiderAnimator(Animator& animator, const SkeletonSettings& skeleton = {});

}  // namespace moto
