/*
 * Shows kept maps at once and leaves the slow drawing to a worker thread. The worker only queues
 * finished pictures in ready_ under mutex_; Update puts them on the cards, so the worker never
 * touches a card.
 */
#include "scenes/menu/CareerPictures.h"

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

namespace moto {
namespace {

// The card's image stays clear until its map is there.
void Show(moto::Image& card, std::shared_ptr<OverlayImage> picture) {
  card.texture = std::move(picture);
  card.color = Color{1.0f, 1.0f, 1.0f, 1.0f};
}

}  // namespace

CareerPictures::~CareerPictures() { Stop(); }

void CareerPictures::Start() {
  const std::string dir = engine().persistentDataPath() + "/track-maps";
  std::vector<int> missing;
  for (int level = 1; level <= 20; ++level) {
    Image* card = cards[static_cast<std::size_t>(level - 1)].get();
    if (!card) continue;
    if (auto kept = KeptCareerPicture(level, dir))
      Show(*card, std::move(kept));
    else
      missing.push_back(level);
  }
  if (missing.empty()) return;
  worker_ = std::thread([this, dir, missing] {
    for (int level : missing) {
      // Checked only between levels, so Stop may wait for the picture being drawn.
      if (stop_) return;
      auto picture = CareerPicture(level, dir);
      if (!picture) continue;
      // Locked only after the drawing, so Update is never held up by it.
      std::lock_guard lock(mutex_);
      ready_.emplace_back(level, std::move(picture));
    }
  });
}

void CareerPictures::Update() {
  std::lock_guard lock(mutex_);
  for (auto& [level, picture] : ready_)
    if (Image* card = cards[static_cast<std::size_t>(level - 1)].get()) Show(*card, std::move(picture));
  ready_.clear();
}

void CareerPictures::OnDestroy() { Stop(); }

void CareerPictures::Stop() {
  stop_ = true;
  // Joined because the worker uses this object's members; joinable() lets OnDestroy and the
  // destructor both call Stop.
  if (worker_.joinable()) worker_.join();
}

}  // namespace moto
