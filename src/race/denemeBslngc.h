// The race's start countdown on "genelOyunScript": "5", "3", "2", "1", "G O"
// a second of game time apart with the spoken clips, then `Basladi`, which
// releases the bikes, the path trackers and the race clock. The seconds are
// counted in physics steps from the race's first step, so the release lands
// on the same step whatever the frames were.
#pragma once
#include "bike/RaceFacts.h"
#include "common/MathTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace moto {

class denemeBslngc : public RaceStart {
 public:
  bool Basla = true;
  Ref<AudioSource> aSource;
  Ref<GameObject> gerisay;
  int a = 5;
  ClipRef uc, iki, bir, go;
  Ref<Text> te;
  Ref<RectTransform> rect;
  Vec3 startLoc{0.0f};
  Vec3 endLoc{0.0f};
  float velocity = 0.0f;
  Color text{1.0f, 0.306f, 0.0f, 0.75f};
  bool routineEnd = false;   // the second after "G O" has passed too: the count goes
  WaitForSeconds sec{1.0f};  // the length of one count, in game time

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  void CountStep();
  void ShowCount(int before);
  void Animate(float dt);
  int steps_ = 0;  // physics steps counted since the first
};

}  // namespace moto
