#include "app/GameRun.h"

#include <cstdio>
#include <random>

#include "ads/HouseAdsSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "progress/SaveFiles.h"
#include "progress/SaveJson.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiScriptRunner.h"
#include "scenes/Scenes.h"

namespace moto {

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

int RunHeadless(Engine& engine, const CommandLine& options) {
  long frame = 0;
  double elapsed = 0.0;
  while (!engine.app().quitRequested()) {
    if (options.frames && frame >= *options.frames) break;
    if (options.seconds && elapsed + 1e-9 >= *options.seconds) break;
    engine.Frame(kHeadlessFrameTime);
    ++frame;
    elapsed += kHeadlessFrameTime;
  }
  Log::Info(Str("stopped after ", frame, " frames"));
  return 0;
}

// The save file as JSON on stdout; one line and status 2 when it cannot be read.
int PrintSave(const CommandLine& options) {
  const std::string dir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  const std::string path = options.printSave->empty() ? dir + kSaveFileName : *options.printSave;
  const auto bytes = ReadFile(path);
  if (!bytes || !FileExists(path)) {
    std::fprintf(stderr, "motocross: cannot read the save file %s\n", path.c_str());
    return 2;
  }
  std::string error;
  const auto json = SaveFileToJson(*bytes, &error);
  if (!json) {
    std::fprintf(stderr, "motocross: %s is not a readable save file: %s\n", path.c_str(), error.c_str());
    return 2;
  }
  std::fputs(json->c_str(), stdout);
  return 0;
}

// The script named on the command line, ready to run; false (with the
// message printed) when it cannot be read or is malformed.
bool LoadScript(const CommandLine& options, ParsedScript& script) {
  const std::optional<std::string> text = ReadFile(options.script);
  if (!text) {
    std::fprintf(stderr, "motocross: cannot read the script %s\n", options.script.c_str());
    return false;
  }
  script = ParseUiScript(*text);
  if (script.errorLine != 0) {
    std::fprintf(stderr, "%s:%d: %s\n", options.script.c_str(), script.errorLine, script.error.c_str());
    return false;
  }
  return true;
}

// A script cut short by --frames or --seconds has expectations it never
// checked: that fails the run. The game quitting on its own (an exit
// button the script pressed) ends the script where it was.
int ScriptStatusAtEnd(const UiScriptRunner& runner, bool gameQuit, const std::string& file) {
  if (runner.status() == ScriptStatus::Running && !gameQuit) {
    std::fprintf(stderr, "%s: expected the script to finish got the run stopped at its frame or time limit\n",
                 file.c_str());
    return 1;
  }
  return runner.exitCode();
}

}  // namespace

int RunGame(const CommandLine& options) {
  if (options.printSave) return PrintSave(options);
  EngineConfig config;
  config.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::string error;
  if (!EnsureDir(config.dataDir, &error)) {
    std::fprintf(stderr, "motocross: cannot use the data folder %s: %s\n", config.dataDir.c_str(), error.c_str());
    return 2;
  }
  // A headless run repeats exactly, so its seed is fixed unless given.
  config.seed = options.seed ? *options.seed : (options.headless ? 1 : std::random_device{}());
  config.headless = options.headless;
  if (!options.headless) {
    std::fprintf(stderr, "motocross: this build has no window yet; run with --headless\n");
    return 1;
  }
  Log::SetFile(config.dataDir + "/motocross.log");
  Log::Info(Str(VersionText(), ", data in ", config.dataDir, ", seed ", config.seed));

  ParsedScript script;
  if (!options.script.empty() && !LoadScript(options, script)) return 2;

  int status = 0;
  {
    Engine engine(config);
    UISystem::Install(engine);
    InstallHouseAds(engine);
    UiScriptRunner* runner = nullptr;
    if (!options.script.empty())
      runner = &engine.AddSystem<UiScriptRunner>(UiScriptRunner::kOrder, engine, std::move(script), options.script);
    RegisterGameScenes(engine.scenes());
    const std::string first = options.scene.empty() ? "start" : options.scene;
    if (!engine.scenes().Has(first)) {
      std::fprintf(stderr, "motocross: there is no scene '%s'\n", first.c_str());
      return 2;
    }
    engine.scenes().LoadScene(first);
    status = RunHeadless(engine, options);
    if (runner) status = ScriptStatusAtEnd(*runner, engine.app().quitRequested(), options.script);
  }
  Log::SetFile("");
  return status;
}

}  // namespace moto
