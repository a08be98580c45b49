// A small engine with its audio system for the audio tests: frames of 1/64 s
// (exact in binary, so clip ends fall on whole frames), test clips, sources.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace moto::test {

inline constexpr float kFrame = 1.0f / 64.0f;

// A sine tone; 1000 Hz sample rate keeps the clips tiny.
inline ClipRef Tone(float seconds, int rate = 1000) {
  std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(0.3f * static_cast<float>(i));
  return AudioClip::Create("tone", 1, rate, std::move(s));
}

// Collects log lines while it lives.
class LogLines {
 public:
  LogLines() {
    Log::SetStderr(false);
    id_ = Log::AddListener([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogLines() {
    Log::RemoveListener(id_);
    Log::SetStderr(true);
  }
  int Count(std::string_view part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;

 private:
  int id_ = 0;
};

struct AudioWorld {
  Engine engine;  // first: the audio system lives inside it
  AudioSystem& audio;

  // useDevice false: a headless run; deviceName picks an OpenAL output.
  explicit AudioWorld(bool useDevice, std::string deviceName = "")
      : audio(engine.AddSystem<AudioSystem>(AudioSystem::kOrder, engine,
                                            AudioSettings{useDevice, std::move(deviceName)})) {}

  AudioSource& Source(const std::string& name, ClipRef clip = nullptr) {
    GameObject& go = engine.CreateObject(name);
    AudioSource& s = go.AddComponent<AudioSource>();
    s.clip = std::move(clip);
    s.playOnAwake = false;
    return s;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
};

}  // namespace moto::test
