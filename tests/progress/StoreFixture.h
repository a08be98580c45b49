// A data folder of its own per test, and launches of the game's progress
// store in a headless engine over it, with a recording cloud and a memory
// credential store.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "progress/IProgressCloud.h"
#include "progress/MotorCrossPlayerCoinData.h"
#include "progress/SaveFiles.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto::test {

class RecordingCloud : public IProgressCloud {
 public:
  std::vector<std::string> sent;
  void SendUserMotorData(int n) override { sent.push_back("motor" + std::to_string(n)); }
  void SendUserDriverData(int n) override { sent.push_back("adam" + std::to_string(n)); }
  void SendUserLevelPacketData(int n) override { sent.push_back("levelpaket" + std::to_string(n)); }
  void SendUserCoinData(int coin) override { sent.push_back("coin=" + std::to_string(coin)); }
  void SendUserNoAdsData() override { sent.push_back("noads"); }
  void UpdateStatistic(const std::string& name, int value) override {
    sent.push_back(name + "=" + std::to_string(value));
  }
};

class StoreFixture : public ::testing::Test {
 protected:
  std::string dir;
  std::shared_ptr<MemoryCredentialStore> credentials = std::make_shared<MemoryCredentialStore>();
  std::shared_ptr<RecordingCloud> cloud = std::make_shared<RecordingCloud>();

  void SetUp() override {
    char pattern[] = "/tmp/moto-progress-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string SavePath() const { return dir + kSaveFileName; }

  std::unique_ptr<Engine> NewEngine() {
    EngineConfig config;
    config.dataDir = dir;
    return std::make_unique<Engine>(config);
  }
  // A store object as a scene would hold it; it wakes when the batch closes.
  playerPrefsDegerleri& AddStore(Engine& engine) {
    auto batch = engine.DeferAwake();
    auto& store = engine.CreateObject("playerPrefsDegerleri").AddComponent<playerPrefsDegerleri>();
    store.SetCredentialStore(credentials);
    store.SetCloud(cloud);
    return store;
  }
  // Creation, then set-up on the first frame.
  std::unique_ptr<Engine> Launch() {
    auto engine = NewEngine();
    AddStore(*engine);
    engine->Frame(1.0f / 60.0f);
    return engine;
  }
  MotorCrossPlayerCoinData SavedFile() const {
    const auto bytes = ReadFile(SavePath());
    EXPECT_TRUE(bytes) << "no save file";
    std::string error;
    auto d = MotorCrossPlayerCoinData::Decode(bytes.value_or(""), &error);
    EXPECT_TRUE(d) << error;
    return d.value_or(MotorCrossPlayerCoinData{});
  }
};

}  // namespace moto::test
