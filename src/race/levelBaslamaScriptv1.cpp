/*
 * Each frame hands the menu's loading screen and request counters to TakeCareerRaceRequest.
 */
#include "race/levelBaslamaScriptv1.h"

#include "race/LevelSceneLoad.h"

namespace moto {

void levelBaslamaScriptv1::Update() {
  TakeCareerRaceRequest(*this, {loading, gerisay, kDotSeconds, Level, race_control, setIntSayac, a});
}

}  // namespace moto
