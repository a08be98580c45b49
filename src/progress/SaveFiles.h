// The names of the game's files in the persistent data folder. Each name
// carries its leading "/" and is joined to the folder path as it stands.
#pragma once

#include <string>

namespace moto {

inline constexpr const char* kSaveFileName = "/motorcrossplayerdata.dat";
inline constexpr const char* kLegacyCoinFileName = "/kelvoran.dat";
inline constexpr const char* kLeaderboardCacheFileName = "/motorcrossliderboard.dat";

// Moves a file that cannot be read out of the way, under the first free name
// of <path>.damaged, <path>.damaged.2, ... (so an older damaged copy is kept
// too); returns the new name, or "" when it could not be moved.
std::string KeepDamagedFile(const std::string& path);

}  // namespace moto
