// How the game numbers its levels, packs, bikes and riders. Per-level arrays
// use index level - 1; the save record and the back-end count bikes, riders
// and packs from 1.
#pragma once

namespace moto {

inline constexpr int kCareerLevelCount = 20;
inline constexpr int kLevelsPerPack = 4;
inline constexpr int kPackCount = 5;
inline constexpr int kFreeRideLevelCount = 4;
inline constexpr int kBikeCount = 11;
inline constexpr int kRiderCount = 8;
inline constexpr int kRiderModelCount = kBikeCount * kRiderCount;  // 88

constexpr bool IsCareerLevel(int level) { return level >= 1 && level <= kCareerLevelCount; }
constexpr int LevelIndex(int level) { return level - 1; }
// Pack k (1-5) holds levels 4k - 3 ... 4k.
constexpr int PackOfLevel(int level) { return (level + kLevelsPerPack - 1) / kLevelsPerPack; }
constexpr int FirstLevelOfPack(int pack) { return kLevelsPerPack * pack - 3; }
// Pack 1 is always open; the store's levelpacket[0..3] hold packs 2..5.
constexpr int LevelPacketIndex(int pack) { return pack - 2; }
constexpr int PackOfLevelPacketIndex(int index) { return index + 2; }
// The rider model of rider r on bike b.
constexpr int RiderModelIndex(int bike, int rider) { return bike * kRiderCount + rider; }
// Bike index k is number k + 1 in the save record and on the back-end.
constexpr int BikeNumber(int bikeIndex) { return bikeIndex + 1; }
constexpr int RiderNumber(int riderIndex) { return riderIndex + 1; }

}  // namespace moto
