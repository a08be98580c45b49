/*
 * Keeps four preset levels and copies the chosen one into active_, so a custom level or a kept
 * anti-aliasing value leaves the presets untouched.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace moto {

QualitySettings::QualitySettings()
    : levels_{
          {"Fastest", 0, 0.0f, 0.5f, 0, 0.0f, 1, 0.0f},
          {"Fast", 512, 40.0f, 0.7f, 0, 0.3f, 1, 0.4f},
          {"Good", 1024, 60.0f, 0.85f, 0, 0.6f, 1, 0.5f},
          {"Beautiful", 2048, 80.0f, 1.0f, 4, 1.0f, 4, 1.0f},
      } {
  SetQualityLevel(2, true);
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
  const int last = static_cast<int>(levels_.size()) - 1;
  if (index < 0 || index > last)
    Log::Warning(Str("quality level ", index, " does not exist; using ", std::clamp(index, 0, last)));
  current_ = std::clamp(index, 0, last);
  // Read before the copy overwrites it: going from level 3 to 2 without expensive changes keeps 4
  // samples instead of 0.
  const int keptAntiAliasing = active_.antiAliasing;
  active_ = levels_[current_];
  if (!applyExpensiveChanges) active_.antiAliasing = keptAntiAliasing;
}

}  // namespace moto
