// The best-time board of the first eight career levels, shown in a menu.
#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace moto {

class lvl_sure : public Behaviour {
 public:
  std::array<Ref<Text>, 8> lvlsure;      // one text per level 1-8
  std::array<float, 8> lvlsuredegeri{};  // the best times copied from the store
  std::string dk, saniye, salise;
  int sayac = 0;  // 1 once the board is filled

  void Update() override;
};

}  // namespace moto
