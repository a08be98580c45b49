#include "race/siralama.h"

#include <utility>

#include "bike/AiMotorv3.h"
#include "platform/core/GameObject.h"

namespace moto {

void siralama::Start() {
  motorIndex = {};
  motorIsim = {};
  mtrZaman = {};
}

void siralama::FixedUpdate() {
  for (std::size_t i = 0; i < Motor.size(); ++i) {
    motorIndex[i] = 0;
    mtrZaman[i] = 0.0f;
    const AiMotorv3* m = Motor[i].get();
    if (!m) {
      // No rider in this seat (a free ride, a race with fewer rivals): it
      // stands behind every rider and its place's line stays empty.
      motorIndex[i] = -1;
      motorIsim[i].clear();
      continue;
    }
    if (m->currentPathObjv2 != 0) {
      motorIndex[i] = m->currentPathObjv2 - 1;
      const auto k = static_cast<std::size_t>(motorIndex[i]);
      mtrZaman[i] = k < m->zamanKayit.size() ? m->zamanKayit[k] : 0.0f;
    }
    // The rider's root object stands two levels above the tracker's.
    const Transform* t = &m->transform();
    for (int up = 0; up < 2 && t->parent(); ++up) t = t->parent();
    motorIsim[i] = t->gameObject().name();
  }
  // Four passes over the neighbouring pairs: behind on the path, or level
  // but later at that node, swaps back.
  for (int pass = 0; pass < 4; ++pass)
    for (std::size_t j = 0; j + 1 < Motor.size(); ++j) {
      const bool behind = motorIndex[j] < motorIndex[j + 1] ||
                          (motorIndex[j] == motorIndex[j + 1] && mtrZaman[j] > mtrZaman[j + 1]);
      if (!behind) continue;
      std::swap(motorIndex[j], motorIndex[j + 1]);
      std::swap(mtrZaman[j], mtrZaman[j + 1]);
      std::swap(motorIsim[j], motorIsim[j + 1]);
    }
  const Ref<Text>* lines[] = {&derece1Txt, &derece2Txt, &derece3Txt, &derece4Txt};
  for (std::size_t k = 0; k < 4; ++k)
    if (*lines[k])
      (*lines[k])->text =
          motorIndex[k] < 0 ? std::string() : motorIsim[k] + " " + std::to_string(motorIndex[k]);
}

}  // namespace moto
