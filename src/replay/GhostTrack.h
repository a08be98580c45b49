// The ghost of a run: where the player's bike was every few fixed steps, and
// when it first reached each path node, so a later race can show the bike
// riding along and the gap to it. Kept beside the level's best replay.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/MathTypes.h"

namespace moto::replay {

struct GhostTrack {
  static constexpr int kEverySteps = 5;  // a pose per 5 fixed steps (10 per second at 50 Hz)

  std::string level;
  float stepSeconds = 0.02f;     // s per fixed step
  std::vector<Vec3> positions;   // world, m; sample k is fixed step k * kEverySteps of the scene
  std::vector<Quat> rotations;   // one per position
  std::vector<float> nodeTimes;  // s from the scene's first step to each path node first reached; < 0 never

  // The bike's pose at a fixed step (between samples: interpolated; past the
  // last: the last). False when there is no pose.
  bool PoseAt(float step, Vec3& position, Quat& rotation) const;
  // Seconds from the scene's first step at which the ghost first reached
  // path node `node`, if it did.
  std::optional<float> TimeAtNode(int node) const;
};

std::string EncodeGhost(const GhostTrack& ghost);
std::optional<GhostTrack> DecodeGhost(std::string_view bytes, std::string* error = nullptr);

}  // namespace moto::replay
