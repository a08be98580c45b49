// The start scene's loader: sets the frame rate and loads the menu behind the
// cycling "Loading" dots.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace moto {

class baslangicSahne : public Behaviour {
 public:
  Ref<Text> gerisay;           // the dots
  bool anaMenuisDone = false;  // loading has begun
  int a = 0;                   // dot step

  void Start() override;
  void Update() override;

 private:
  Coroutine LoadMenu();
};

}  // namespace moto
