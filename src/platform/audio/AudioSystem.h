// The engine's audio: keeps every source and listener of the game, moves the
// sources' clocks at the start of each frame and, at the end of it, turns
// them into the frame's mix and hands that to the output device. The device
// (OpenAL Soft) opens when the first sound plays; when there is none the mix
// is still computed, the game stays silent and says so in one log line.
// Headless engines never open a device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSpatial.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace moto {

class AudioListener;
class AudioSource;
struct AudioVoice;

struct AudioSettings {
  bool useDevice = true;   // false keeps the state only (headless runs)
  std::string deviceName;  // OpenAL output device; "" = the default one
};

// How loud the game mixes, apart from the player's volume: every voice's
// gain is multiplied by it before the per-voice limit of 1, so distant and
// quiet sounds come up while a voice already at full gain stays there.
inline constexpr float kGameMixGain = 2.0f;

class AudioSystem final : public EngineSystem {
 public:
  // Late in the frame, after anything that moves cameras or bikes.
  static constexpr int kOrder = 900;

  // The engine's audio system, added on first use (with a device unless
  // the engine is headless).
  static AudioSystem& Of(Engine& engine);

  AudioSystem(Engine& engine, AudioSettings settings);
  ~AudioSystem() override;

  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);
  // The mix's make-up gain (see kGameMixGain); 1 at creation, 0..4.
  float mixGain() const { return mixGain_; }
  void SetMixGain(float gain);

  // A device is playing the mix.
  bool deviceOpen() const { return device_ != nullptr; }
  // What the device was given at the end of the last frame.
  const std::vector<VoiceMix>& mix() const { return mix_; }
  // Where sound was heard from in the last frame.
  const ListenerPose& listenerPose() const { return listener_; }

  void BeginFrame() override;
  void EndFrame() override;

  void Register(AudioSource& source);
  void Register(AudioListener& listener);
  std::uint64_t NewVoiceId() { return nextVoiceId_++; }

 private:
  void AdvanceSources(float dt);
  ListenerPose FindListener() const;
  void BuildMix();
  void AddVoice(const AudioSource& s, const AudioVoice& v, const SpatialMix& place, bool loop, float rate);
  void OpenDeviceOnce();

  Engine& engine_;
  AudioSettings settings_;
  float masterVolume_ = 1.0f;
  float mixGain_ = 1.0f;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
  ListenerPose listener_;
  std::vector<VoiceMix> mix_;
  std::unique_ptr<AudioDevice> device_;
  bool deviceTried_ = false;
  std::uint64_t nextVoiceId_ = 1;
};

}  // namespace moto
