/*
 * Gathers frames and unscaled time until half a second has passed, then writes the average and
 * starts a new span.
 */
#include "menu/FrameTimeCounter.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/LongLived.h"
#include "platform/render/RenderSystem.h"

namespace moto {

void FrameTimeCounter::Awake() { BecomeLongLivedInstance(*this, instance); }

void FrameTimeCounter::Update() {
  const bool on = engine().prefs().GetInt(kFrameTimeCounterPref, 0) != 0;
  if (text && text->gameObject().activeSelf() != on) text->gameObject().SetActive(on);
  time_ += engine().time().unscaledDeltaTime;
  ++frames_;
  if (time_ < 0.5) return;
  if (text && on) {
    // 30 frames in 0.5 s give 16.7 ms, shown as 60 fps.
    const double ms = 1000.0 * time_ / frames_;
    char line[48];
    std::snprintf(line, sizeof line, "%.0f fps  %.1f ms", 1000.0 / ms, ms);
    text->text = line;
  }
  time_ = 0.0;
  frames_ = 0;
}

}  // namespace moto
