// On a race scene's terrain: turns the stored terrain quality ("quality"
// 0 high, 1 medium, 2 low) into the grass tufts' density and reach.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class terrain_quality_mc : public Behaviour {
 public:
  float yuksekKalite = 0.2f;      // high: share of the full tuft density
  float normaKalite = 0.08f;      // medium
  float dusukKalite = 0.0f;       // low: no tufts
  float yuksekDistance = 120.0f;  // m, high: where tufts end
  float normaDistance = 60.0f;    // m, medium
  float dusukDistance = 0.0f;     // m, low

  void Start() override;
};

}  // namespace moto
