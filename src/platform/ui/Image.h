// A coloured rectangle of the UI, optionally textured: panels, icons,
// backgrounds, the blocking cover, a slider's track and fill.
#pragma once

#include <memory>

#include "platform/core/Overlay.h"
#include "platform/ui/Graphic.h"

namespace moto {

class Image : public Graphic {
 public:
  // nullptr: plain colour. The texture is multiplied by the colour.
  std::shared_ptr<const OverlayImage> texture;
  Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u, v of the top-left corner; width, height

  void Draw(UiDrawContext& context) const override;
};

}  // namespace moto
