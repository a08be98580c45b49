// The optional frame-time counter in the top-right corner of every screen
// (the controls page switches it on): frames per second and milliseconds a
// frame, averaged over half a second of real time. One copy lives from the
// first menu to the end of the game.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace moto {

class FrameTimeCounter : public Behaviour {
 public:
  static inline Ref<FrameTimeCounter> instance;
  Ref<Text> text;

  void Awake() override;
  void Update() override;

 private:
  double time_ = 0.0;
  int frames_ = 0;
};

}  // namespace moto
