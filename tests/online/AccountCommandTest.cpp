// motocross --account-register / --account-login: the password from
// standard input, one line and exit 0/1, and the account kept so that the
// next launch signs in by itself.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "backend/core/OpenStorage.h"
#include "backend/core/ServiceCore.h"
#include "backend/core/ShippedTitle.h"
#include "online/OnlineFixture.h"
#include "support/ServerProcess.h"

namespace moto::test {
namespace {

struct ProgramRun {
  int status = -1;
  std::string output;
};

// The game binary with `args`, `input` on its standard input.
ProgramRun Motocross(const std::string& args, const std::string& input) {
  const std::string command =
      "printf '%s\\n' '" + input + "' | " + MOTO_BINARY_DIR "/motocross " + args + " 2>&1";
  ProgramRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

class AccountCommandTest : public OnlineFixture {};

TEST_F(AccountCommandTest, RegisterThenTheNextLaunchSignsInByItself) {
  const std::string data = "--data-dir " + dir.path();
  ProgramRun run = Motocross(data + " --account-register desk_rider", "secret12");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("desk_rider"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("secret12"), std::string::npos) << "the password is never shown";

  run = Motocross(data + " --account-register desk_rider", "secret12");
  EXPECT_EQ(run.status, 0) << "a taken name signs in with the typed password: " << run.output;
  run = Motocross(data + " --account-login nobody_here", "secret12");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("That account could not be found."), std::string::npos) << run.output;
  run = Motocross(data + " --account-login desk_rider", "secret12");
  EXPECT_EQ(run.status, 0) << run.output;
  run = Motocross(data + " --account-login desk_rider", "");
  EXPECT_EQ(run.status, 2) << run.output;
  run = Motocross(data + " --account-login desk_rider", "mistyped1");
  EXPECT_EQ(run.status, 1) << "a refused login keeps the stored account: " << run.output;
  EXPECT_NE(run.output.find("Wrong password for that user."), std::string::npos) << run.output;

  // The game's launch, with the machine's own credential store.
  EngineConfig config;
  config.dataDir = dir.path();
  engine = std::make_unique<Engine>(config);
  auto faulty = std::make_unique<FaultyClient>(
      std::make_unique<EmbeddedBackendClient>(DatabasePath(), OnlineSettings{}, CheapHashing()));
  client = faulty.get();
  engine->AddSystem<BackendSystem>(0, std::move(faulty));
  {
    auto batch = engine->DeferAwake();
    store = &engine->CreateObject("playerPrefsDegerleri").AddComponent<playerPrefsDegerleri>();
    sign = &engine->CreateObject("PlayfabObject").AddComponent<SignInOtomatik>();
  }
  engine->Frame(kFrame);
  EXPECT_EQ(client->logins, 1);
  Settle();
  EXPECT_EQ(Pref(prefkeys::kPlayfabLogin), 1);
  EXPECT_EQ(store->playfabusername, "desk_rider");
  EXPECT_FALSE(sign->firstLogin);
}

TEST(AccountCommandLine, BadUsesAreRefused) {
  const ProgramRun both = Motocross("--account-register a --account-login b", "x");
  EXPECT_EQ(both.status, 2) << both.output;
  const ProgramRun bad = Motocross("--backend ftp://x --account-login b", "x");
  EXPECT_EQ(bad.status, 2) << bad.output;
}

}  // namespace
}  // namespace moto::test

namespace moto::test {
namespace {

// The whole way of a best time: an account registered against a real
// server, a bot race of level 1 with that back-end, and the time on the
// server's "level1" leaderboard under the player, negated in hundredths.
TEST_F(AccountCommandTest, ARaceTimeReachesTheServersLeaderboard) {
  ServerProcess server("sqlite:" + dir.File("server.db"));
  ASSERT_TRUE(server.running());
  const std::string args = "--data-dir " + dir.path() + " --backend " + server.url();
  ASSERT_EQ(Motocross(args + " --account-register pace_rider", "secret12").status, 0);
  const ProgramRun race = Motocross(args + " --headless --race 1 --bot --report -", "");
  ASSERT_EQ(race.status, 0) << race.output;
  const auto at = race.output.find("{\"coins\"");
  ASSERT_NE(at, std::string::npos) << race.output;
  const auto report = nlohmann::json::parse(race.output.substr(at, race.output.find('\n', at) - at));
  ASSERT_TRUE(report["finished"].get<bool>());

  backend::ServiceSettings settings;
  settings.titleId = backend::ShippedTitleId();
  auto core = std::make_unique<backend::ServiceCore>(
      std::shared_ptr<backend::Storage>(backend::OpenStorage("sqlite:" + dir.File("server.db"))), settings);
  auto login = core->Login({"", "pace_rider", "secret12"});
  ASSERT_TRUE(login.ok());
  auto caller = core->Authenticate(login.value().ticket);
  auto board = core->GetLeaderboard(caller.value(), {"level1", 0, 10});
  ASSERT_TRUE(board.ok());
  ASSERT_EQ(board.value().entries.size(), 1u);
  EXPECT_EQ(board.value().entries[0].playerId, login.value().playerId);
  EXPECT_EQ(board.value().entries[0].value, -static_cast<int>(report["time"].get<float>() * 100.0f));
}

}  // namespace
}  // namespace moto::test

namespace moto::test {
namespace {

// The verified way: the same race's replay goes with its best time, the
// server rides it again, and the level's board marks the time verified
// (the server finishes the ride even after the game has quit).
TEST_F(AccountCommandTest, ARaceRunIsVerifiedByTheServer) {
  // CPU time enough for the ride under the sanitizers.
  ServerProcess server("sqlite:" + dir.File("server.db"), {"--run-cpu-seconds", "600"});
  ASSERT_TRUE(server.running());
  const std::string args = "--data-dir " + dir.path() + " --backend " + server.url();
  ASSERT_EQ(Motocross(args + " --account-register ghost_rider", "secret12").status, 0);
  const ProgramRun race = Motocross(args + " --headless --race 1 --bot", "");
  ASSERT_EQ(race.status, 0) << race.output;

  backend::ServiceSettings settings;
  settings.titleId = backend::ShippedTitleId();
  auto core = std::make_unique<backend::ServiceCore>(
      std::shared_ptr<backend::Storage>(backend::OpenStorage("sqlite:" + dir.File("server.db"))), settings);
  auto login = core->Login({"", "ghost_rider", "secret12"});
  ASSERT_TRUE(login.ok());
  const backend::Caller caller = core->Authenticate(login.value().ticket).value();
  std::vector<backend::LeaderboardEntry> entries;
  for (int tries = 0; tries < 300; ++tries) {  // the ride takes a few seconds
    entries = core->GetLeaderboard(caller, {"level1", 0, 10}).value().entries;
    if (!entries.empty() && entries[0].verified) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].verified);
  EXPECT_TRUE(core->GetRun(caller, {"level1", login.value().playerId}).ok());
}

}  // namespace
}  // namespace moto::test
