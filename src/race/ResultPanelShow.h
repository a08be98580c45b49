// The result card's entrance: the won stars (those the finish switched on)
// pop in one after another, each with a short chime, while the card is
// shown. Real time, so a finish under any time scale looks the same.
#pragma once

#include <array>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class ResultPanelShow : public Behaviour {
 public:
  std::array<Ref<GameObject>, 5> stars;  // the filled markers, star 1 first
  float firstStarDelay = 0.35f;          // s after the card appears
  float starInterval = 0.35f;            // s between two stars
  float popTime = 0.25f;                 // s a star takes to grow in
  Ref<AudioSource> chime;                // plays `chimeClip` per star, if set
  ClipRef chimeClip;

  void OnEnable() override;
  void Update() override;

  // A star's scale `t` seconds after it begins: 0 before, an overshoot to
  // 1.25 half-way, 1 from `popTime` on.
  static float PopScale(float t, float popTime);

 private:
  float shownFor_ = 0.0f;  // s since the card appeared
  int popped_ = 0;         // stars whose pop has begun
};

}  // namespace moto
