// A small scene for looking at the rider: one leaning into a turn, one
// stopped with a foot down, one thrown off after a crash, side by side
// ("rider_test"), or each framed alone ("rider_test/lean", ".../foot_down",
// ".../thrown").
#pragma once

namespace moto {

class SceneManager;

void RegisterRiderTestScenes(SceneManager& scenes);

}  // namespace moto
