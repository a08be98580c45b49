// The terrain quality group: low, medium, high. Writes "quality" (0 high,
// 1 medium, 2 low) and switches the engine's quality level at once.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace moto {

class trrnQltyMenu : public Behaviour {
 public:
  Ref<Text> lowQuality, mediumQuality, highQuality;

  // Engine quality levels behind the three buttons.
  static constexpr int kLowLevel = 0, kMediumLevel = 2, kHighLevel = 3;

  trrnQltyMenu();
  void Start() override;
  void trrn_qlty_low() { Choose(2, kLowLevel); }
  void trrn_qlty_medium() { Choose(1, kMediumLevel); }
  void trrn_qlty_high() { Choose(0, kHighLevel); }

 private:
  void Colour(int quality);
  void Choose(int quality, int engineLevel);
};

}  // namespace moto
