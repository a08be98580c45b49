#include "race/levelyildizyntm.h"

#include "progress/playerPrefsDegerleri.h"

namespace moto {

void levelyildizyntm::Start() { Show(); }

// Once more in the first frame: the store may have merged the cloud copy
// between set-up and then.
void levelyildizyntm::Update() {
  if (shownInFirstFrame_) return;
  shownInFirstFrame_ = true;
  Show();
}

void levelyildizyntm::Show() {
  if (!playerPrefsDegerleri::control) return;
  for (std::size_t n = 0; n < levelStarBilgisi.size(); ++n) {
    levelStarBilgisi[n] = playerPrefsDegerleri::control->levelStars[n];
    for (std::size_t j = 0; j < 5; ++j) {
      const std::size_t k = 5 * n + j;
      const bool won = static_cast<int>(j) < levelStarBilgisi[n];
      if (yildiz[k]) yildiz[k]->SetActive(won);
      if (bosyildiz[k]) bosyildiz[k]->SetActive(!won);
    }
  }
}

}  // namespace moto
