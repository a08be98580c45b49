/*
 * Ranks the riders by pathindex: Start puts the chosen bike's rider into entry 0 of Motor, then
 * LateUpdate finds the leader and the last and writes entry 0's place.
 */
#include "race/siralamav2.h"

#include "bike/AiMotorv3.h"
#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"

namespace moto {

void siralamav2::Start() {
  const int k = engine().prefs().GetInt(prefkeys::kSecilenMotorInt);
  if (k < 0 || static_cast<std::size_t>(k) >= seciliMotorlar.size() ||
      !seciliMotorlar[static_cast<std::size_t>(k)])
    return;
  if (Motor.empty()) Motor.resize(1);
  Motor[0] = seciliMotorlar[static_cast<std::size_t>(k)]->GetComponentInChildren<AiMotorv3>(true);
}

void siralamav2::LateUpdate() {
  if (Motor.empty() || !Motor[0]) return;
  // Strictly higher (lower) replaces, so the player, entry 0, wins every tie.
  birinci = sonuncu = 0;
  max = min = Motor[0]->pathindex;
  for (std::size_t i = 1; i < Motor.size(); ++i) {
    if (!Motor[i]) continue;
    if (Motor[i]->pathindex > max) {
      max = Motor[i]->pathindex;
      birinci = static_cast<int>(i);
    }
    if (Motor[i]->pathindex < min) {
      min = Motor[i]->pathindex;
      sonuncu = static_cast<int>(i);
    }
  }
  if (!OyuncuDereceText) return;
  // With three riders, 2nd is what is left when entry 0 is neither first nor last: path indices 5,
  // 9, 3 give birinci 1 and sonuncu 2. Other rider counts leave the text untouched.
  if (Motor.size() == 3)
    OyuncuDereceText->text = birinci == 0 ? "1st" : (sonuncu == 0 ? "3rd" : "2nd");
  else if (Motor.size() == 2)
    OyuncuDereceText->text = birinci == 0 ? "1st" : "2nd";
}

}  // namespace moto
