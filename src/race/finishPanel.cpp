/*
 * Moves four named children of the result panel to fixed anchored positions, once, when the panel
 * starts.
 */
#include "race/finishPanel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace moto {

void finishPanel::Start() {
  const struct {
    const char* child;
    Vec2 position;
  } layout[] = {
      {"replay_btn", {746, 95}},
      {"kazanilanCoin", {-446, -23}},
      {"rewardedAdsTxt", {315, 492}},
      {"rewardedAdsBtn", {-743, -57}},
  };
  for (const auto& item : layout) {
    Transform* t = transform().Find(item.child);
    RectTransform* rect = t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
    // Covers both a missing child and one without a RectTransform; the loop goes on, so the
    // remaining elements still get their places.
    if (!rect) {
      Log::Error(Str("result panel \"", gameObject().name(), "\" has no element \"", item.child, "\""));
      continue;
    }
    rect->anchoredPosition = item.position;
  }
}

}  // namespace moto
