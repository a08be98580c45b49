/*
 * Each frame hands this scene's loading canvas and request counters to TakeCareerRaceRequest.
 */
#include "race/nextlevelbaslama.h"

#include "race/LevelSceneLoad.h"

namespace moto {

void nextlevelbaslama::Update() {
  TakeCareerRaceRequest(*this,
                        {nextLevelLoadingCanvas, gerisay, kDotSeconds, Level, race_control, setIntSayac, a});
}

}  // namespace moto
