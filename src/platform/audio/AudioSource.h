// A sound emitter on a game object: plays its clip (once or looping) and any
// number of overlapping one-shots, at its object's position. Its state
// (playing, paused, position in the clip) is kept here and advanced by the
// audio system once per frame in real time, with or without a device, so
// tests and headless races see the same sounds a player would hear.
//
// Engine rules: a disabled source or one on an inactive object is silent
// and cannot start; disabling or deactivating stops it; enabling it again
// with playOnAwake set plays its clip from the start.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace moto {

class AudioSystem;

// One sound in progress.
struct AudioVoice {
  std::uint64_t id = 0;
  ClipRef clip;
  float time = 0.0f;         // s into the clip
  float volumeScale = 1.0f;  // one-shots: the caller's scale
};

class AudioSource final : public Behaviour {
 public:
  ClipRef clip;
  bool loop = false;
  // Starts the clip whenever the source becomes active and enabled.
  bool playOnAwake = true;
  bool mute = false;
  float volume = 1.0f;         // 0..1 (values outside are clamped when heard)
  float pitch = 1.0f;          // playback speed in -3..3; negative plays backwards, 0 holds
  float spatialBlend = 0.0f;   // 0 = 2D .. 1 = fully 3D
  float minDistance = 1.0f;    // m; full volume inside
  float maxDistance = 500.0f;  // m; no further attenuation beyond

  // Plays `clip` from its start (restarts it when already playing).
  void Play();
  // Stops the clip and every one-shot; time returns to 0.
  void Stop();
  void Pause();
  void UnPause();
  // Plays `oneShot` once over whatever is playing, at volume * volumeScale,
  // at this source's pitch and place. Unaffected by `clip` and `loop`.
  void PlayOneShot(ClipRef oneShot, float volumeScale = 1.0f);

  // The clip or a one-shot is sounding (paused sources are not playing).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the clip; 0 when it is not playing.
  float time() const { return main_ ? main_->time : 0.0f; }
  // Moves a playing or paused clip to `seconds` (clamped into the clip).
  void SetTime(float seconds);

  // --- for the audio system ----------------------------------------------
  // Moves every voice on by dt seconds of real time at this source's pitch;
  // voices that reach the end of a clip they do not loop are over.
  void Advance(float dt);
  const std::optional<AudioVoice>& mainVoice() const { return main_; }
  const std::vector<AudioVoice>& oneShots() const { return oneShots_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool CanPlay(const char* what);
  float StartTime(const AudioClip& c) const;
  AudioSystem& System();
  std::uint64_t NewVoiceId();

  std::optional<AudioVoice> main_;
  std::vector<AudioVoice> oneShots_;
  bool paused_ = false;
  bool warnedInactive_ = false;
  AudioSystem* system_ = nullptr;
};

}  // namespace moto
