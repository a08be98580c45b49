/*
 * Builds the ordinary career race, then adds a script that counts game time once the countdown has
 * started the race and sets the fail flags directly. The race must be built first, because the
 * script's references come from objects found by name in it.
 */
#include "scenes/RaceLostTestScene.h"

#include "bike/MBike.h"
#include "common/ObjectNames.h"
#include "platform/core/Engine.h"
#include "race/crashFail.h"
#include "race/denemeBslngc.h"
#include "race/oyunBaslangicV0.h"
#include "scenes/RaceScene.h"

namespace moto {

namespace {

// Writes what the player's bike writes at its third crash.
class LoseTheRace : public Behaviour {
 public:
  Ref<denemeBslngc> countdown;
  Ref<oyunBaslangicV0> opening;
  Ref<crashFail> lives;
  float after = kRaceLostTestAfter;

  void Update() override {
    // Once `isFail` is set, here or by a real third crash, this returns early, so the flags are
    // written only once.
    if (!countdown || !countdown->Basladi || !lives || lives->isFail) return;
    raced_ += engine().time().deltaTime;
    if (raced_ < after) return;
    lives->failCount = 3;
    lives->isFail = true;
    if (opening && opening->seciliMotorMbike) opening->seciliMotorMbike->isFailed = true;
  }

 private:
  float raced_ = 0.0f;
};

}  // namespace

void BuildRaceLostTestScene(Engine& engine) {
  BuildRaceScene(engine, {LevelKind::Career, 1});
  GameObject* script = engine.Find(objectnames::kGenelOyunScript);
  // The search covers inactive objects, so a card that is still hidden is found too.
  GameObject* failPanel = engine.FindIncludingInactive(objectnames::kFailPanel);
  if (!script || !failPanel) return;  // the level did not build; its error is in the log
  LoseTheRace& lose = engine.CreateObject("loseTheRace").AddComponent<LoseTheRace>();
  lose.countdown = script->GetComponent<denemeBslngc>();
  lose.opening = script->GetComponent<oyunBaslangicV0>();
  lose.lives = failPanel->GetComponent<crashFail>();
}

}  // namespace moto
