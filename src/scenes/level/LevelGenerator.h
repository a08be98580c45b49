// Levels made from a few numbers, for the scenes that have no authored file
// yet: a closed loop of about the wanted length, with the elements and the
// setting of its pack (valley, quarry, coast, forest, mountain storm).
#pragma once

#include "scenes/level/LevelData.h"

namespace moto {

// Career level 1-20 (free-ride levels 1-4 with kind FreeRide). The same
// arguments always give the same level.
LevelData GenerateLevel(int level, LevelKind kind);

// The star times the career table gives levels 1-8 (five stars at or under
// `maxCoinTime`, one star above `minCoinTime`); 0 for other levels.
float CareerMaxCoinTime(int level);
float CareerMinCoinTime(int level);

}  // namespace moto
