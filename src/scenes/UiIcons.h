// Icons the game's screens draw as UI images: the result panel's stars, the
// race screen's lives, the coin, the tournaments' cups. Each is a white shape with a soft dark rim
// on a transparent square, rasterised once in code; an Image's colour tints
// it (a filled star is yellow, an empty one a faint white).
#pragma once

#include <memory>

#include "platform/core/Overlay.h"

namespace moto {

enum class UiIcon { Star, Heart, Coin, Trophy };

// The icon's image, made on first use and shared afterwards.
std::shared_ptr<const OverlayImage> IconImage(UiIcon icon);

}  // namespace moto
