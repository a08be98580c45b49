// The top-down map of a laid-out level, north up, the way the track sheets
// and the career menu's level cards show it: the terrain shaded by height
// and slope (the sea blue), the ridden track brown with its centreline
// coloured where a feature is, respawn zones tinted red, props as dots, the
// start grid green and the finish white.
#pragma once

#include <cstdint>

#include "platform/render/Image.h"
#include "scenes/level/LevelLayout.h"

namespace moto {

// `pixels` on a side; dots and lines keep their size in pixels, so a small
// map shows the track's shape rather than its props.
Image DrawTrackMap(const LevelLayout& layout, int pixels);

// What of a level's data its map shows (terrain, track, features, props,
// respawn zones), as one number: a kept map is good while this is the same.
std::uint64_t TrackMapKey(const LevelData& level);

// A feature's colour on the maps and the height profile (yellow tabletop,
// orange double, red triple, purple steps, cyan whoops, blue rollers, green
// berm, pale green off-camber); false where the track has no feature at s.
bool FeatureColourAt(const LevelLayout& layout, float s, Color* colour);

}  // namespace moto
