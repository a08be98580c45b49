// The quick race's track card: the name of the track the quick race drew
// and its outline seen from above (the path the riders follow, the start
// marked), redrawn whenever the draw changes, and the track's lines shown
// at once instead of behind a button.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Overlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace moto {

class mltpquickrace;
class randomLevelBilgilendirme;

class QuickRaceTrack : public Behaviour {
 public:
  Ref<mltpquickrace> quickRace;         // its `randomLevel` is the track
  Ref<randomLevelBilgilendirme> about;  // the track's lines
  Ref<Image> picture;
  Ref<Text> trackName;

  void Update() override;

  // The path of career level `level` (1-20) drawn as a light line on a
  // transparent `width` x `height` image, the start as a dot; nullptr when
  // the level does not load.
  static std::shared_ptr<const OverlayImage> Outline(int level, int width = 320, int height = 200);

 private:
  int shown_ = 0;  // the level on the card
};

}  // namespace moto
