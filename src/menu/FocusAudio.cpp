/*
 * Acts only on a change of focus: losing it mutes and saves, regaining it reads the sound
 * preference afresh, so a muted game stays muted.
 */
#include "menu/FocusAudio.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"

namespace moto {

void FocusAudio::Update() {
  const bool focused = engine().screen().focused;
  if (focused == wasFocused_) return;
  wasFocused_ = focused;
  if (!focused) {
    AudioListener::SetVolume(engine(), 0.0f);
    engine().prefs().Save();
    return;
  }
  AudioListener::SetVolume(engine(), engine().prefs().GetInt(prefkeys::kSound) == 0 ? 1.0f : 0.0f);
}

}  // namespace moto
