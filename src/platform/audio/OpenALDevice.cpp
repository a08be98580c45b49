// OpenAL Soft behind the AudioDevice interface.
//
//   1. Opening and closing the device and context
//   2. Clip buffers (uploaded once per clip, freed when the clip is gone)
//   3. Voices: one source per playing voice, started, updated and stopped
//   4. Error reporting
#include "platform/audio/OpenALDevice.h"

// The extension functions are exported by OpenAL Soft itself.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "platform/core/Log.h"

namespace moto {

struct OpenALDevice::Impl {
  // What the OpenAL source was last told, so only changes are sent: each
  // call takes the context's lock.
  struct Sent {
    float gain = -1.0f, rate = -1.0f, radius = -1.0f;
    Vec3 position{NAN};
    int loop = -1;
  };
  struct Voice {
    ALuint source = 0;  // 0: no source could be had; the voice stays silent
    std::uint32_t stamp = 0;
    bool held = false;
    bool reversed = false;  // playing the clip's reversed buffer
    Sent sent;
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string name;
  bool hasRadius = false;
  bool hasDeferred = false;                 // AL_SOFT_deferred_updates: a frame's changes land together
  std::map<std::uint64_t, Voice> voices;    // by voice id
  std::map<std::uint64_t, Buffer> buffers;  // by clip id * 2 + reversed
  std::vector<ALuint> freeSources;
  std::uint32_t stamp = 0;
  bool reportedError = false;
  bool reportedNoSource = false;

  ~Impl();
  ALuint BufferFor(const ClipRef& clip, bool reversed);
  void SweepBuffers();
  ALuint TakeSource();
  void ReleaseSource(ALuint source);
  void Start(Voice& voice, const VoiceMix& v);
  void Update(Voice& voice, const VoiceMix& v);
  void Reverse(Voice& voice, const VoiceMix& v);
  void StopMissing();
  void CheckError(const char* where);
};

namespace {
// Sweeping expired clips every frame would be wasted work; once a second is
// plenty for clips that scenes drop when they unload.
constexpr std::uint32_t kSweepEvery = 60;
}  // namespace

// --- 1. device and context -----------------------------------------------------

std::unique_ptr<OpenALDevice> OpenALDevice::Open(const std::string& deviceName) {
  auto impl = std::make_unique<Impl>();
  impl->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!impl->device) {
    Log::Warning(Str("audio: no output device", deviceName.empty() ? "" : " \"" + deviceName + "\"",
                     "; the game runs silent"));
    return nullptr;
  }
  impl->context = alcCreateContext(impl->device, nullptr);
  if (!impl->context || !alcMakeContextCurrent(impl->context)) {
    Log::Warning("audio: the output device would not start; the game runs silent");
    return nullptr;  // ~Impl closes what was opened
  }
  const ALCchar* spec = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
  impl->name = spec ? spec : "";
  impl->hasRadius = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS") == AL_TRUE;
  impl->hasDeferred = alIsExtensionPresent("AL_SOFT_deferred_updates") == AL_TRUE;
  alDistanceModel(AL_NONE);
  alDopplerFactor(0.0f);
  alGetError();
  Log::Info(Str("audio: OpenAL output \"", impl->name, "\""));
  return std::unique_ptr<OpenALDevice>(new OpenALDevice(std::move(impl)));
}

OpenALDevice::OpenALDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenALDevice::~OpenALDevice() = default;
const std::string& OpenALDevice::name() const { return impl_->name; }

OpenALDevice::Impl::~Impl() {
  if (context) {
    for (auto& [id, v] : voices)
      if (v.source) freeSources.push_back(v.source);
    for (ALuint s : freeSources) {
      alSourceStop(s);
      alSourcei(s, AL_BUFFER, 0);
      alDeleteSources(1, &s);
    }
    for (auto& [id, b] : buffers) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
  if (device) alcCloseDevice(device);
}

// --- 2. buffers ------------------------------------------------------------------

namespace {

// OpenAL cannot play backwards: a backwards voice plays a reversed copy,
// from the mirrored place.
// OpenAL refuses an offset at the very end, so the last is one sample before.
float DeviceOffset(const VoiceMix& v) {
  const float length = v.clip->length();
  const float offset = v.rate < 0.0f ? length - v.offset : v.offset;
  const float last = std::max(0.0f, length - 1.0f / static_cast<float>(v.clip->frequency()));
  return std::clamp(offset, 0.0f, last);
}

std::vector<std::int16_t> Pcm(const AudioClip& clip, bool reversed) {
  std::vector<std::int16_t> pcm(clip.data().size());
  std::transform(clip.data().begin(), clip.data().end(), pcm.begin(),
                 [](float s) { return static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f); });
  if (!reversed) return pcm;
  std::reverse(pcm.begin(), pcm.end());
  if (clip.channels() == 2)  // frames reversed, each frame still left then right
    for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) std::swap(pcm[i], pcm[i + 1]);
  return pcm;
}

}  // namespace

ALuint OpenALDevice::Impl::BufferFor(const ClipRef& clip, bool reversed) {
  const std::uint64_t key = clip->id() * 2 + (reversed ? 1 : 0);
  if (auto it = buffers.find(key); it != buffers.end()) return it->second.buffer;
  const std::vector<std::int16_t> pcm = Pcm(*clip, reversed);
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
  if (alGetError() != AL_NO_ERROR) {
    if (buffer) alDeleteBuffers(1, &buffer);
    CheckError("uploading a clip");
    buffer = 0;
  }
  buffers[key] = Buffer{clip, buffer};
  return buffer;
}

// Runs after stale voices let go of their buffers, so nothing still plays one.
void OpenALDevice::Impl::SweepBuffers() {
  for (auto it = buffers.begin(); it != buffers.end();) {
    if (!it->second.clip.expired()) {
      ++it;
      continue;
    }
    if (it->second.buffer) alDeleteBuffers(1, &it->second.buffer);
    it = buffers.erase(it);
  }
}

// --- 3. voices -------------------------------------------------------------------

ALuint OpenALDevice::Impl::TakeSource() {
  if (!freeSources.empty()) {
    ALuint s = freeSources.back();
    freeSources.pop_back();
    return s;
  }
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() == AL_NO_ERROR) return s;
  if (!reportedNoSource) Log::Warning("audio: out of OpenAL sources; extra sounds stay silent");
  reportedNoSource = true;
  return 0;
}

void OpenALDevice::Impl::ReleaseSource(ALuint source) {
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  freeSources.push_back(source);
}

void OpenALDevice::Impl::Start(Voice& voice, const VoiceMix& v) {
  voice.reversed = v.rate < 0.0f;
  const ALuint buffer = BufferFor(v.clip, voice.reversed);
  voice.source = buffer ? TakeSource() : 0;
  if (!voice.source) return;
  alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
  Update(voice, v);
  alSourcef(voice.source, AL_SEC_OFFSET, DeviceOffset(v));
  voice.held = v.held;
  if (!v.held) alSourcePlay(voice.source);
}

// The game's z is forward, OpenAL's listener looks down -z.
void OpenALDevice::Impl::Update(Voice& voice, const VoiceMix& v) {
  const ALuint s = voice.source;
  Sent& sent = voice.sent;
  if (v.gain != sent.gain) alSourcef(s, AL_GAIN, sent.gain = v.gain);
  const float speed = std::fabs(v.rate);
  if (speed > 0.0f && speed != sent.rate) alSourcef(s, AL_PITCH, sent.rate = speed);
  if (int(v.loop) != sent.loop) alSourcei(s, AL_LOOPING, (sent.loop = v.loop) ? AL_TRUE : AL_FALSE);
  const Vec3 position(v.direction.x, v.direction.y, -v.direction.z);
  if (position != sent.position) {
    sent.position = position;
    alSource3f(s, AL_POSITION, position.x, position.y, position.z);
  }
  const float radius = v.direction == Vec3(0.0f) ? 0.0f : v.spread;
  if (hasRadius && radius != sent.radius) alSourcef(s, AL_SOURCE_RADIUS, sent.radius = radius);
  if (v.rate != 0.0f && (v.rate < 0.0f) != voice.reversed) return Reverse(voice, v);
  if (v.held == voice.held) return;
  voice.held = v.held;
  if (v.held) {
    alSourcePause(s);
  } else {
    alSourcef(s, AL_SEC_OFFSET, DeviceOffset(v));  // resume where the game's clock says
    alSourcePlay(s);
  }
}

// The pitch crossed zero: swap to the other buffer at the mirrored place.
void OpenALDevice::Impl::Reverse(Voice& voice, const VoiceMix& v) {
  voice.reversed = v.rate < 0.0f;
  const ALuint buffer = BufferFor(v.clip, voice.reversed);
  alSourceStop(voice.source);
  alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(voice.source, AL_SEC_OFFSET, DeviceOffset(v));
  voice.held = v.held;
  if (!v.held) alSourcePlay(voice.source);
}

void OpenALDevice::Mix(const std::vector<VoiceMix>& voices) {
  Impl& m = *impl_;
  ++m.stamp;
  if (m.hasDeferred) alDeferUpdatesSOFT();
  for (const VoiceMix& v : voices) {
    if (!v.clip) continue;
    auto [it, added] = m.voices.try_emplace(v.id);
    it->second.stamp = m.stamp;
    if (added)
      m.Start(it->second, v);
    else if (it->second.source)
      m.Update(it->second, v);
  }
  m.StopMissing();
  if (m.hasDeferred) alProcessUpdatesSOFT();
  if (m.stamp % kSweepEvery == 0) m.SweepBuffers();
  m.CheckError("mixing");
}

void OpenALDevice::Impl::StopMissing() {
  for (auto it = voices.begin(); it != voices.end();) {
    if (it->second.stamp == stamp) {
      ++it;
      continue;
    }
    if (it->second.source) ReleaseSource(it->second.source);
    it = voices.erase(it);
  }
}

// --- 4. errors -------------------------------------------------------------------

// One line for the first error only: a fault that repeats every frame must
// not flood the log.
void OpenALDevice::Impl::CheckError(const char* where) {
  const ALenum error = alGetError();
  if (error == AL_NO_ERROR || reportedError) return;
  reportedError = true;
  const ALchar* text = alGetString(error);
  Log::Warning(Str("audio: OpenAL error while ", where, ": ", text ? text : "unknown"));
}

}  // namespace moto
