// The career cards' pictures: each level's top-down map as its track sheet
// draws it, small, kept in a folder ("level<N>-<key>.png", the key changing
// with the track) so that it is drawn once per version of the track.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Overlay.h"

namespace moto {

// Pixels on a side of a card's picture.
inline constexpr int kCareerPictureSize = 128;

// Level `level`'s picture: read from `dir` when kept there for this version
// of the track, else drawn and kept (a damaged or foreign file is drawn
// again). Nothing when the level cannot be made; a folder that cannot be
// written only costs the keeping.
std::shared_ptr<OverlayImage> CareerPicture(int level, const std::string& dir);
// The kept picture alone, nothing when there is none for this version.
std::shared_ptr<OverlayImage> KeptCareerPicture(int level, const std::string& dir);

}  // namespace moto
