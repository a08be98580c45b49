// A headless engine stepped at 60 frames per second, and a behaviour that
// writes down every call it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace moto::test {

constexpr float kFrame = 1.0f / 60.0f;

struct CallLog {
  std::vector<std::string> calls;
  void Add(const std::string& who, const char* what) { calls.push_back(who + "." + what); }
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

// Collects log lines (and keeps them off stderr) while it lives.
class LogCapture {
 public:
  LogCapture() {
    Log::SetStderr(false);
    id_ = Log::AddListener([this](LogLevel level, std::string_view line) {
      lines.push_back(std::string(level == LogLevel::Error ? "error: " : "") + std::string(line));
    });
  }
  ~LogCapture() {
    Log::RemoveListener(id_);
    Log::SetStderr(true);
  }
  bool Has(std::string_view part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  int id_ = 0;
};

class Recorder : public Behaviour {
 public:
  CallLog* log = nullptr;
  std::string id;
  std::function<void(Recorder&)> onUpdate;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (log) log->Add(id, what);
  }
};

class EngineTest : public ::testing::Test {
 protected:
  CallLog log;  // before the engine: objects still log while it shuts down
  Engine engine;

  Recorder& AddRecorder(const std::string& id, Transform* parent = nullptr) {
    GameObject& go = engine.CreateObject(id, parent);
    auto batch = engine.DeferAwake();  // so log and id are set before Awake
    Recorder& r = go.AddComponent<Recorder>();
    r.log = &log;
    r.id = id;
    return r;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
};

}  // namespace moto::test
