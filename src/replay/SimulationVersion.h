// The simulation's version: the physics world's state hash after the pinned
// level 1 race (the determinism test checks it). A replay made by a build
// with another simulation cannot ride the same way here, so it is refused.
#pragma once

#include <cstdint>

namespace moto::replay {

inline constexpr std::uint64_t kSimulationVersion = 0x22ea03ae5357226dull;

}  // namespace moto::replay
