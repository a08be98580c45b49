// The names of the game's files in the persistent data folder. Each name
// carries its leading "/" and is joined to the folder path as it stands.
#pragma once

namespace moto {

inline constexpr const char* kSaveFileName = "/motorcrossplayerdata.dat";
inline constexpr const char* kLegacyCoinFileName = "/kelvoran.dat";
inline constexpr const char* kLeaderboardCacheFileName = "/motorcrossliderboard.dat";

}  // namespace moto
