// A launch of the game's online services in a headless engine over a data
// folder of its own: the progress store and "PlayfabObject" as the start
// scene holds them, the real service core behind a client that can be told
// to fail user-data writes or to answer leaderboards with given entries.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "online/SignInOtomatik.h"
#include "platform/core/Engine.h"
#include "platform/online/BackendSystem.h"
#include "platform/online/EmbeddedBackendClient.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"
#include "support/TempDir.h"

namespace moto::test {

inline backend::ServiceSettings CheapHashing() {
  backend::ServiceSettings s;
  s.titleId = OnlineSettings{}.titleId;
  s.hashing = {1, 8 * 1024};
  return s;
}

// The embedded back-end, with faults on demand; counts what was asked.
class FaultyClient final : public BackendClient {
 public:
  explicit FaultyClient(std::unique_ptr<BackendClient> inner) : inner_(std::move(inner)) {}

  bool failUserDataWrites = false;
  // Statistic -> the entries its leaderboard answers with (instead of the core).
  std::map<std::string, std::vector<online::LeaderboardEntry>> boards;
  int logins = 0;
  std::vector<std::string> boardReads;                     // statistic names, in order
  std::vector<std::map<std::string, std::string>> writes;  // user-data writes, in order
  std::vector<online::RunSubmitRequest> runs;              // submitted runs, in order

  void Login(const online::LoginRequest& r, Success<online::LoginReply> ok, Failure err) override {
    ++logins;
    inner_->Login(r, std::move(ok), std::move(err));
  }
  void Register(const online::RegisterRequest& r, Success<online::RegisterReply> ok, Failure err) override {
    inner_->Register(r, std::move(ok), std::move(err));
  }
  void UpdateDisplayName(const online::DisplayNameRequest& r, Success<online::DisplayNameReply> ok,
                         Failure err) override {
    inner_->UpdateDisplayName(r, std::move(ok), std::move(err));
  }
  void GetLeaderboard(const online::LeaderboardRequest& r, Success<online::LeaderboardReply> ok,
                      Failure err) override {
    boardReads.push_back(r.statistic);
    auto it = boards.find(r.statistic);
    if (it == boards.end()) return inner_->GetLeaderboard(r, std::move(ok), std::move(err));
    online::LeaderboardReply reply{it->second};
    queued_.push_back([ok, reply] { ok(reply); });
  }
  void UpdateStatistics(const online::StatisticsRequest& r, Success<online::NoReply> ok,
                        Failure err) override {
    inner_->UpdateStatistics(r, std::move(ok), std::move(err));
  }
  void UpdateUserData(const online::UserDataUpdateRequest& r, Success<online::NoReply> ok,
                      Failure err) override {
    writes.push_back(r.data);
    if (!failUserDataWrites) return inner_->UpdateUserData(r, std::move(ok), std::move(err));
    queued_.push_back([err] { err(online::ServiceError{1110, "The service is unavailable.", {}}); });
  }
  void GetUserData(const online::UserDataRequest& r, Success<online::UserDataReply> ok,
                   Failure err) override {
    inner_->GetUserData(r, std::move(ok), std::move(err));
  }
  void SubmitRun(const online::RunSubmitRequest& r, Success<online::RunSubmitReply> ok,
                 Failure err) override {
    runs.push_back(r);
    inner_->SubmitRun(r, std::move(ok), std::move(err));
  }
  void GetRun(const online::RunRequest& r, Success<online::RunReply> ok, Failure err) override {
    inner_->GetRun(r, std::move(ok), std::move(err));
  }
  int DeliverReplies() override { return DeliverQueued() + inner_->DeliverReplies(); }
  int WaitAndDeliver(std::chrono::milliseconds timeout) override {
    if (!queued_.empty()) return DeliverQueued();
    return inner_->WaitAndDeliver(timeout);
  }
  int pending() const override { return int(queued_.size()) + inner_->pending(); }

 private:
  int DeliverQueued() {
    std::deque<std::function<void()>> now;
    now.swap(queued_);
    for (auto& f : now) f();
    return int(now.size());
  }
  std::unique_ptr<BackendClient> inner_;
  std::deque<std::function<void()>> queued_;
};

class OnlineFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  TempDir dir;
  std::shared_ptr<MemoryCredentialStore> credentials = std::make_shared<MemoryCredentialStore>();
  std::unique_ptr<Engine> engine;
  FaultyClient* client = nullptr;
  playerPrefsDegerleri* store = nullptr;
  SignInOtomatik* sign = nullptr;

  std::string DatabasePath() const { return dir.File("backend.db"); }

  // Creation of the store and the services (set-up waits for the first frame).
  void Create(std::function<void(playerPrefsDegerleri&)> beforeAwake = {}) {
    EngineConfig config;
    config.dataDir = dir.path();
    engine = std::make_unique<Engine>(config);
    auto inner = std::make_unique<EmbeddedBackendClient>(DatabasePath(), OnlineSettings{}, CheapHashing());
    auto faulty = std::make_unique<FaultyClient>(std::move(inner));
    client = faulty.get();
    engine->AddSystem<BackendSystem>(0, std::move(faulty));
    auto batch = engine->DeferAwake();
    store = &engine->CreateObject("playerPrefsDegerleri").AddComponent<playerPrefsDegerleri>();
    store->SetCredentialStore(credentials);
    if (beforeAwake) beforeAwake(*store);
    sign = &engine->CreateObject("PlayfabObject").AddComponent<SignInOtomatik>();
  }
  void Launch() {
    Create();
    engine->Frame(kFrame);
  }
  // Frames until every request (and those their replies sent) is answered.
  void Settle() {
    for (int i = 0; i < 500 && client->pending() > 0; ++i) {
      client->WaitAndDeliver(std::chrono::milliseconds(50));
      engine->Frame(kFrame);
    }
    engine->Frame(kFrame);
  }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
  int Pref(const char* key) const { return engine->prefs().GetInt(key); }
  // An account of the served title, made straight through the client.
  void MakeAccount(const std::string& user, const std::string& password) {
    bool done = false;
    engine->GetSystem<BackendSystem>()->client().Register(
        {"", user, password, false}, [&](const online::RegisterReply&) { done = true; },
        [&](const online::ServiceError& e) {
          ADD_FAILURE() << e.message;
          done = true;
        });
    while (!done) client->WaitAndDeliver(std::chrono::milliseconds(50));
  }
  // Signed in with a fresh account of this name.
  void SignInAs(const std::string& user, const std::string& password = "secret12") {
    sign->RegisterAccount(user, password);
    Settle();
    ASSERT_EQ(Pref(prefkeys::kPlayfabLogin), 1);
  }
};

}  // namespace moto::test
