// The race's start countdown on "genelOyunScript": "5", "3", "2", "1", "G O"
// a second of game time apart with the spoken clips, then `Basladi`, which
// releases the bikes, the path trackers and the race clock.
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
  bool routineEnd = false;
  WaitForSeconds sec{1.0f};

  void Start() override;
  void LateUpdate() override;

 private:
  Coroutine CountStep();
  void ShowCount(int before);
  void Animate(float dt);
  CoroutineHandle step_;
};

}  // namespace moto
