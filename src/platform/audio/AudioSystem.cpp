// The audio frame: clocks at the start, the mix and the device at the end.
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenALDevice.h"
#include "platform/core/Transform.h"

namespace moto {

namespace {
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

AudioSystem& AudioSystem::Of(Engine& engine) {
  // The first caller creates the system, so sources and listeners can register from Awake in any
  // order.
  if (AudioSystem* s = engine.GetSystem<AudioSystem>()) return *s;
  AudioSettings settings;
  settings.useDevice = !engine.config().headless;
  return engine.AddSystem<AudioSystem>(kOrder, engine, settings);
}

AudioSystem::AudioSystem(Engine& engine, AudioSettings settings)
    : engine_(engine), settings_(std::move(settings)) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetMasterVolume(float volume) { masterVolume_ = Clamp01(volume); }

void AudioSystem::SetMixGain(float gain) {
  // A non-finite gain falls back to the neutral 1, where Clamp01 would silence everything.
  mixGain_ = std::isfinite(gain) ? std::clamp(gain, 0.0f, 4.0f) : 1.0f;
}

void AudioSystem::Register(AudioSource& source) { sources_.emplace_back(&source); }

void AudioSystem::Register(AudioListener& listener) { listeners_.emplace_back(&listener); }

// Sound runs in real time: a paused game (time scale 0) or the race's time
// scale of 1.2 neither stops nor speeds up what is heard.
void AudioSystem::BeginFrame() { AdvanceSources(engine_.time().unscaledDeltaTime); }

void AudioSystem::AdvanceSources(float dt) {
  // Dead references go first because the loop below dereferences each one unchecked.
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
  for (const Ref<AudioSource>& s : sources_) s->Advance(dt);
}

void AudioSystem::EndFrame() {
  listener_ = FindListener();
  BuildMix();
  // An empty mix does not open a device, but an open one still receives it: voices absent from the
  // list are the ones it stops.
  if (!mix_.empty()) OpenDeviceOnce();
  if (device_) device_->Mix(mix_);
}

ListenerPose AudioSystem::FindListener() const {
  for (const Ref<AudioListener>& l : listeners_) {
    if (!l || !l->isActiveAndEnabled()) continue;
    return ListenerPose{l->transform().position(), l->transform().rotation()};
  }
  return ListenerPose{};
}

void AudioSystem::BuildMix() {
  mix_.clear();
  for (const Ref<AudioSource>& ref : sources_) {
    const AudioSource* s = ref.get();
    // A source can be destroyed after the sweep in BeginFrame, so the reference is tested again.
    if (!s || !s->isActiveAndEnabled() || (!s->mainVoice() && s->oneShots().empty())) continue;
    const SpatialMix place = Spatialise(listener_, s->transform().position(),
                                        SpatialSettings{s->spatialBlend, s->minDistance, s->maxDistance});
    const float rate = PlaybackRate(s->pitch);
    if (s->mainVoice()) AddVoice(*s, *s->mainVoice(), place, s->loop, rate);
    for (const AudioVoice& v : s->oneShots()) AddVoice(*s, v, place, false, rate);
  }
}

void AudioSystem::AddVoice(const AudioSource& s, const AudioVoice& v, const SpatialMix& place, bool loop,
                           float rate) {
  VoiceMix m;
  m.id = v.id;
  m.clip = v.clip;
  m.offset = v.time;
  m.rate = rate;
  const float level = s.mute ? 0.0f : Clamp01(s.volume) * v.volumeScale;
  // The clamp comes after all factors are multiplied. With master 1, mix gain 2 and level 0.8, a
  // place gain of 0.25 gives 0.4, while a place gain of 1 gives 1.6 and is cut to 1.
  m.gain = Clamp01(masterVolume_ * mixGain_ * level * place.gain);
  m.loop = loop;
  // Paused voices stay in the mix as held; leaving them out would make the device stop them and
  // release their OpenAL sources.
  m.held = s.isPaused() || rate == 0.0f;
  m.direction = place.direction;
  m.spread = place.spread;
  mix_.push_back(std::move(m));
}

void AudioSystem::OpenDeviceOnce() {
  if (deviceTried_ || !settings_.useDevice) return;
  // Set before the attempt so that a failed open is not repeated, with its warning, on every frame
  // that has sound.
  deviceTried_ = true;
  device_ = OpenALDevice::Open(settings_.deviceName);
}

}  // namespace moto
