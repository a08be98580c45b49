// The quick race's information control: the title and three lines of the
// level drawn for it.
#pragma once

#include "menu/mltpquickrace.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace moto {

class randomLevelBilgilendirme : public Behaviour {
 public:
  Ref<Text> level_spec_text0, level_spec_text1, level_spec_text2, level_spec_text3;
  Ref<mltpquickrace> quickRace;

  randomLevelBilgilendirme();
  void level1_bttn();
};

}  // namespace moto
