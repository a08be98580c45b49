/*
 * Grows the stars from nothing to full size on one clock that OnEnable resets, so showing the card
 * again replays the entrance. Update derives each scale from that clock and uses popped_ to sound
 * a won star's chime once.
 */
#include "race/ResultPanelShow.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace moto {

float ResultPanelShow::PopScale(float t, float popTime) {
  if (t <= 0.0f) return 0.0f;
  if (t >= popTime) return 1.0f;
  // Up to 1.25 in the first half, back to 1 in the second.
  const float u = t / popTime;
  return u < 0.5f ? 2.5f * u : 1.25f - 0.5f * (u - 0.5f);
}

void ResultPanelShow::OnEnable() {
  shownFor_ = 0.0f;
  popped_ = 0;
  for (const Ref<GameObject>& star : stars)
    if (star) star->transform().SetLocalScale({0.0f, 0.0f, 1.0f});
}

void ResultPanelShow::Update() {
  shownFor_ += engine().time().unscaledDeltaTime;
  for (std::size_t k = 0; k < stars.size(); ++k) {
    if (!stars[k]) continue;
    // With the default delays the third star, k = 2, begins after 0.35 + 2 * 0.35 = 1.05 s.
    const float begin = firstStarDelay + starInterval * float(k);
    const float s = PopScale(shownFor_ - begin, popTime);
    stars[k]->transform().SetLocalScale({s, s, 1.0f});
    const bool won = stars[k]->activeSelf();
    // A star that was not won leaves popped_ alone and stays silent.
    if (won && shownFor_ >= begin && int(k) >= popped_) {
      popped_ = int(k) + 1;
      if (chime && chimeClip) {
        chime->pitch = 1.0f + 0.12f * float(k);  // each star a step higher
        chime->PlayOneShot(chimeClip, 0.8f);
      }
    }
  }
}

}  // namespace moto
