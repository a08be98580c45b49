#include "app/OnlineSetup.h"

#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "common/ObjectNames.h"
#include "online/SignInOtomatik.h"
#include "platform/core/Engine.h"
#include "platform/online/BackendSystem.h"
#include "platform/online/OpenBackend.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

namespace {

// After the input devices, before any component: replies of the last frame
// are handed over in BeginFrame.
constexpr int kBackendOrder = -800;
constexpr float kFrameTime = 1.0f / 60.0f;
// No outcome by then means the back-end never answered (the HTTP client's
// own time-outs come first).
constexpr auto kOutcomeLimit = std::chrono::seconds(60);
constexpr auto kFollowUpLimit = std::chrono::seconds(10);

// One line of `in`; on a terminal the typed characters are not shown.
std::optional<std::string> ReadPassword(std::istream& in, bool terminal) {
  termios saved{};
  const bool hide = terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) std::fputs("Password: ", stderr);
  if (hide) {
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  std::string line;
  const bool got = static_cast<bool>(std::getline(in, line));
  if (hide) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputs("\n", stderr);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!got && line.empty()) return std::nullopt;
  return line;
}

// Runs frames, handing over replies as they come, until `done` or `limit`.
template <class Done>
void RunUntil(Engine& engine, BackendClient& client, Done done, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < until) {
    client.WaitAndDeliver(std::chrono::milliseconds(20));
    engine.Frame(kFrameTime);
  }
}

}  // namespace

bool InstallBackend(Engine& engine, const CommandLine& options) {
  OpenedBackend opened = OpenBackend(options.backend, engine.persistentDataPath(), BackendSettings{});
  if (!opened.client) {
    std::fprintf(stderr, "motocross: %s\n", opened.error.c_str());
    return false;
  }
  engine.AddSystem<BackendSystem>(kBackendOrder, std::move(opened.client));
  return true;
}

int RunAccountCommand(const CommandLine& options, const std::string& dataDir, std::istream& in,
                      bool terminal) {
  const bool registering = options.accountRegister.has_value();
  const std::string user = registering ? *options.accountRegister : options.accountLogin.value_or("");
  const std::optional<std::string> password = ReadPassword(in, terminal);
  if (!password || password->empty()) {
    std::fprintf(stderr, "motocross: no password on standard input\n");
    return 2;
  }
  EngineConfig config;
  config.dataDir = dataDir;
  config.headless = true;
  Engine engine(config);
  if (!InstallBackend(engine, options)) return 2;
  BackendClient& client = engine.GetSystem<BackendSystem>()->client();

  SignInOtomatik* sign = nullptr;
  {
    auto batch = engine.DeferAwake();
    engine.CreateObject(objectnames::kPlayerPrefsDegerleri).AddComponent<playerPrefsDegerleri>();
    sign = &engine.CreateObject(objectnames::kPlayfabObject).AddComponent<SignInOtomatik>();
    sign->launchSignIn = false;  // this command is the sign-in
  }
  std::optional<std::pair<bool, std::string>> outcome;
  engine.Frame(kFrameTime);  // the store's and the services' set-up
  // A refused try (a mistyped password) must not replace the account the
  // next launch signs in with.
  playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
  const std::string keptUser = store->playfabusername, keptPassword = store->playfabpassword;
  const bool keptOwn = store->is_user_special_login;
  sign->onAccountOutcome = [&](bool ok, const std::string& line) {
    outcome.emplace(ok, line);
    if (ok) return;
    sign->firstLogin = false;
    store->playfabusername = keptUser;
    store->playfabpassword = keptPassword;
    store->is_user_special_login = keptOwn;
    store->SavePlayerCoinData();
  };

  if (registering) {
    sign->RegisterAccount(user, *password);
  } else {
    sign->loginmenu_userNameField = user;
    sign->loginmenu_passwordField = *password;
    sign->manuelLogInwithPlayfabUser();
  }
  RunUntil(
      engine, client, [&] { return outcome.has_value(); }, kOutcomeLimit);
  // The cloud copy read after the sign-in is merged and saved at a frame.
  RunUntil(
      engine, client, [&] { return client.pending() == 0; }, kFollowUpLimit);
  engine.Frame(kFrameTime);
  engine.Frame(kFrameTime);

  if (!outcome) {
    std::fprintf(stderr, "motocross: the back-end did not answer\n");
    return 1;
  }
  if (outcome->first) {
    std::printf("motocross: %s\n", outcome->second.c_str());
    return 0;
  }
  std::fprintf(stderr, "motocross: %s failed: %s\n", registering ? "registration" : "sign-in",
               outcome->second.c_str());
  return 1;
}

}  // namespace moto
