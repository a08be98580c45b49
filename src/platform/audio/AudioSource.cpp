// Playback state of a sound source: starting, stopping, pausing, one-shots
// and the real-time clock that moves every voice through its clip.
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSpatial.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace moto {

namespace {

// A burst of one-shots (a gear change every frame) must not pile up voices
// without bound: beyond this many the oldest is dropped.
constexpr std::size_t kMaxOneShots = 16;

// False when the voice has played out.
bool AdvanceVoice(AudioVoice& voice, float step, bool loop) {
  const float length = voice.clip->length();
  voice.time += step;
  if (voice.time >= 0.0f && voice.time < length) return true;
  if (!loop || !(length > 0.0f)) return false;
  voice.time = std::fmod(voice.time, length);
  if (voice.time < 0.0f) voice.time += length;  // backwards past the start
  return true;
}

bool Playable(const ClipRef& clip) { return clip && clip->samples() > 0; }

}  // namespace

// Played backwards, a sound starts from its end.
float AudioSource::StartTime(const AudioClip& c) const {
  return PlaybackRate(pitch) < 0.0f ? c.length() : 0.0f;
}

AudioSystem& AudioSource::System() {
  if (!system_) {
    system_ = &AudioSystem::Of(engine());
    system_->Register(*this);
  }
  return *system_;
}

std::uint64_t AudioSource::NewVoiceId() { return System().NewVoiceId(); }

void AudioSource::Awake() { System(); }

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::CanPlay(const char* what) {
  if (isActiveAndEnabled()) return true;
  if (!warnedInactive_) {
    Log::Warning(
        Str("audio source on \"", gameObject().name(), "\" is disabled or inactive; ", what, " ignored"));
    warnedInactive_ = true;
  }
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  paused_ = false;
  if (!Playable(clip)) {
    main_.reset();
    return;
  }
  main_ = AudioVoice{NewVoiceId(), clip, StartTime(*clip), 1.0f};
}

void AudioSource::Stop() {
  main_.reset();
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (isPlaying()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(ClipRef oneShot, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!oneShot) {
    Log::Warning(Str("audio source on \"", gameObject().name(), "\": PlayOneShot without a clip"));
    return;
  }
  if (!Playable(oneShot)) return;
  if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
  const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
  const float start = StartTime(*oneShot);
  oneShots_.push_back(AudioVoice{NewVoiceId(), std::move(oneShot), start, scale});
}

bool AudioSource::isPlaying() const { return !paused_ && (main_ || !oneShots_.empty()); }

void AudioSource::SetTime(float seconds) {
  if (!main_) return;
  const float length = main_->clip->length();
  main_->time = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, length) : 0.0f;
  main_->id = NewVoiceId();  // the device restarts it from the new place
}

void AudioSource::Advance(float dt) {
  // Giving the source another clip stops the one that was playing.
  if (main_ && main_->clip != clip) main_.reset();
  if (paused_) return;
  const float step = dt * PlaybackRate(pitch);
  if (main_ && !AdvanceVoice(*main_, step, loop)) main_.reset();
  std::erase_if(oneShots_, [step](AudioVoice& v) { return !AdvanceVoice(v, step, false); });
}

}  // namespace moto
