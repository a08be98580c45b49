// "race_lost_test": career level 1 whose race is lost a few seconds after
// the start, as a third crash loses it (lives gone, every bike braking, the
// race-lost card with its music), so the card can be looked at and its
// screenshot taken without riding into three crashes first.
#pragma once

namespace moto {

class Engine;

// Seconds of game time after the start signal at which the race is lost.
inline constexpr float kRaceLostTestAfter = 2.0f;

void BuildRaceLostTestScene(Engine& engine);

}  // namespace moto
