// Puts the maps on the career cards: the kept ones when the career page
// first opens, the others drawn beside the menu (kept in the data folder's
// "track-maps") and shown as each is ready.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Overlay.h"
#include "scenes/menu/CareerPicture.h"

namespace moto {

class Image;

class CareerPictures : public Behaviour {
 public:
  std::array<Ref<Image>, 20> cards;  // level 1 first

  ~CareerPictures() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Stop();
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::pair<int, std::shared_ptr<OverlayImage>>> ready_;
};

}  // namespace moto
