#include "race/oyunBaslangicV0.h"

#include <cmath>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "common/Numbering.h"
#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"

namespace moto {

void oyunBaslangicV0::Start() {
  for (std::size_t i = 0; i < intToString.size(); ++i) intToString[i] = std::to_string(i);
  for (std::size_t i = 0; i < intToStringforTime.size(); ++i) intToStringforTime[i] = "0" + std::to_string(i);
  KeepChosenModels();
}

// The scene holds every bike and every rider on every bike; only the chosen
// pair stays. The bikes are found by the preference keys the garage writes.
// The others leave at once: switched off, their bodies are out of the
// physics world before its first step, not after it (this runs on the
// first step or before it, as the first frame's length has it).
void oyunBaslangicV0::KeepChosenModels() {
  const auto drop = [this](GameObject& unused) {
    unused.SetActive(false);
    engine().Destroy(unused);
  };
  const int k = engine().prefs().GetInt(prefkeys::kSecilenMotorInt);
  for (std::size_t j = 0; j < motorlar.size(); ++j) {
    if (!motorlar[j]) continue;
    if (static_cast<int>(j) != k) {
      drop(*motorlar[j]);
      continue;
    }
    MBike* bike = motorlar[j]->GetComponent<MBike>();
    if (bike && bike->Motor) bike->Motor->SetActive(true);
    if (bike) bike->ai = false;
    motorNumber = static_cast<int>(j);
    seciliMotorMbike = bike;
    seciliMotorAi = motorlar[j]->GetComponentInChildren<AiMotorv3>(true);
  }
  const int r = engine().prefs().GetInt(prefkeys::kSecilenAdamInt);
  for (std::size_t i = 0; i < Adamlar.size(); ++i) {
    if (!Adamlar[i]) continue;
    if (static_cast<int>(i) == RiderModelIndex(k, r))
      Adamlar[i]->SetActive(true);
    else
      drop(*Adamlar[i]);
  }
}

const std::string& oyunBaslangicV0::Shown(int v) const {
  if (v >= 0 && v < 10) return intToStringforTime[static_cast<std::size_t>(v)];
  if (v >= 0 && v < static_cast<int>(intToString.size())) return intToString[static_cast<std::size_t>(v)];
  beyondTables_ = std::to_string(v);  // 150 km/h or 150 minutes: rare enough to build the text
  return beyondTables_;
}

// The speed reads as a plain number ("5", not the clock's "05").
const std::string& oyunBaslangicV0::ShownSpeed(int v) const {
  if (v >= 0 && v < static_cast<int>(intToString.size())) return intToString[static_cast<std::size_t>(v)];
  beyondTables_ = std::to_string(v);
  return beyondTables_;
}

void oyunBaslangicV0::Update() {
  if (seciliMotorMbike && hizGostergesi)
    hizGostergesi->text = ShownSpeed(static_cast<int>(seciliMotorMbike->groundSpeed));
  if (!seciliMotorAi) return;
  const float T = seciliMotorAi->timeAi;
  Timer_ = T;
  const int s = static_cast<int>(std::fmod(T, 60.0f));
  if (s == 0 && dakikagostergesayac == 0) {
    dakikagostergesayac = 1;
    if (dakikaTxt) dakikaTxt->text = Shown(static_cast<int>(T / 60.0f));
  }
  if (s != 0) dakikagostergesayac = 0;
  if (saniyeTxt) saniyeTxt->text = Shown(s);
  if (saliseTxt) saliseTxt->text = Shown(static_cast<int>(std::fmod(T * 100.0f, 100.0f)));
}

}  // namespace moto
