/*
 * Shows the loading picture of the selected free-ride level and hides the others, once at start.
 */
#include "race/loadingfreerideResimYonetim.h"

#include "progress/playerPrefsDegerleri.h"

namespace moto {

void loadingfreerideResimYonetim::Start() {
  // Without a store the level is 0, which matches no picture, so all stay hidden.
  const int level = playerPrefsDegerleri::control ? playerPrefsDegerleri::control->freerideSecilenLevel : 0;
  for (std::size_t i = 0; i < freeridelevelBaslamaResimleri.size(); ++i)
    if (GameObject* picture = freeridelevelBaslamaResimleri[i].get())
      picture->SetActive(level == static_cast<int>(i) + 1);
}

}  // namespace moto
