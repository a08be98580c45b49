#include "app/GameRun.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <thread>

#include "ads/HouseAdsSetup.h"
#include "app/OnlineSetup.h"
#include "app/RaceSession.h"
#include "app/ReplayRuns.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/online/BackendSystem.h"
#include "platform/render/GlBackend.h"
#include "platform/render/RenderStats.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SystemOrder.h"
#include "platform/render/Window.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiScriptRunner.h"
#include "progress/PrefKeys.h"
#include "progress/SaveFiles.h"
#include "progress/SaveJson.h"
#include "replay/ReplaySystem.h"
#include "scenes/Scenes.h"
#include "scenes/level/LevelSource.h"

namespace moto {

namespace {

// Headless runs and screenshots advance by exactly this, so they repeat.
constexpr float kFixedFrameTime = 1.0f / 60.0f;

// A race from the command line that never ends (a bike stuck for good)
// stops after this much simulated time.
constexpr double kRaceTimeLimit = 1200.0;

// --stats: each frame's wall and CPU times go into the meter, which prints
// a line of averages once a second.
class FrameMeter {
 public:
  explicit FrameMeter(bool on) : on_(on) { Restart(); }
  void Restart() {
    wall_ = std::chrono::steady_clock::now();
    main_ = ThreadCpuSeconds();
    process_ = ProcessCpuSeconds();
  }
  void FrameDone(const RenderSystem* renderer) {
    if (!on_) return;
    const auto wall = std::chrono::steady_clock::now();
    const double main = ThreadCpuSeconds(), process = ProcessCpuSeconds();
    meter_.AddFrame(renderer ? renderer->stats() : RenderStats{},
                    std::chrono::duration<double>(wall - wall_).count(), main - main_, process - process_);
    wall_ = wall;
    main_ = main;
    process_ = process;
    if (const std::string line = meter_.TakeLine(); !line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
  }

 private:
  bool on_;
  RenderStatsMeter meter_;
  std::chrono::steady_clock::time_point wall_;
  double main_ = 0.0, process_ = 0.0;
};

int RunHeadless(Engine& engine, const CommandLine& options) {
  long frame = 0;
  double elapsed = 0.0;
  const RaceSession* race = engine.GetSystem<RaceSession>();
  FrameMeter meter(options.stats);
  while (!engine.app().quitRequested()) {
    if (options.frames && frame >= *options.frames) break;
    if (options.seconds && elapsed + 1e-9 >= *options.seconds) break;
    // A script decides itself when a race run ends (it may press the result panel's buttons).
    if (race && options.script.empty() && race->done()) break;
    if (race && options.race && !options.seconds && !options.frames && elapsed >= kRaceTimeLimit) break;
    engine.Frame(kFixedFrameTime);
    ++frame;
    elapsed += kFixedFrameTime;
    meter.FrameDone(nullptr);
  }
  Log::Info(Str("stopped after ", frame, " frames"));
  return 0;
}

// A command-line race that ends while the back-end is still being told (its
// best time, its run for the board) gives those requests a moment to leave
// before the client is closed; the server finishes what it received.
void LetRequestsLeave(Engine& engine) {
  BackendSystem* backend = engine.GetSystem<BackendSystem>();
  if (!backend) return;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (backend->client().pending() > 0 && std::chrono::steady_clock::now() < until)
    backend->client().WaitAndDeliver(std::chrono::milliseconds(50));
}

// The race report to a file (atomically) or to standard output ("-").
bool WriteReport(const std::string& where, const std::string& json) {
  if (where == "-") {
    std::fputs(json.c_str(), stdout);
    std::fflush(stdout);  // the report is out even if the shutdown after it fails
    return true;
  }
  if (WriteFileAtomic(where, json)) return true;
  std::fprintf(stderr, "motocross: cannot write the race report %s\n", where.c_str());
  return false;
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

// Sleeps out the rest of the frame when the game asks for a frame rate
// that the display's vsync does not already give.
void PaceFrame(const Engine& engine, bool vsync, std::chrono::steady_clock::time_point frameStart) {
  const int target = engine.time().targetFrameRate;
  if (target <= 0 || (vsync && target >= 60)) return;
  const auto due = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(1.0 / target));
  std::this_thread::sleep_until(due);
}

// The script's "screenshot" in a window: the picture is the frame the
// renderer finishes next (the command runs before the frame is drawn), so
// it is asked for then and written once the frame is done.
struct ScriptShots {
  std::string pending;  // the file of the picture asked for, "" for none

  void Install(UiScriptRunner& runner, RenderSystem& renderer) {
    runner.SetScreenshot([this, &renderer](const std::string& path, std::string*) {
      renderer.RequestCapture();
      pending = path;
      return true;
    });
  }
  void FrameDone(RenderSystem& renderer) {
    if (pending.empty()) return;
    std::string error;
    if (WritePng(renderer.TakeCapture(), pending, &error))
      Log::Info("screenshot written to " + pending);
    else
      Log::Error(Str("script: cannot write the screenshot ", pending, ": ", error));
    pending.clear();
  }
};

int RunWindowed(Engine& engine, const CommandLine& options, const Window& window, RenderSystem& renderer,
                ScriptShots& scriptShots) {
  const bool shot = !options.screenshot.empty();
  FrameMeter meter(options.stats);
  const replay::ReplaySystem& replays = replay::ReplaySystem::Of(engine);
  const long frames = options.frames ? *options.frames : (shot ? 1 : 0);
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  long frame = 0;
  double elapsed = 0.0;
  while (!engine.app().quitRequested()) {
    if (frames > 0 && frame >= frames) break;
    if (options.seconds && elapsed + 1e-9 >= *options.seconds) break;
    const auto start = Clock::now();
    float dt = std::chrono::duration<float>(start - last).count();
    last = start;
    // A watched replay seeking rides at the headless pace, undrawn, as fast as it goes.
    const bool seeking = replays.seekTo.has_value();
    renderer.drawing = !seeking;
    if (shot || frame == 0 || seeking) dt = kFixedFrameTime;
    if (shot && frame == frames - 1) renderer.RequestCapture();
    engine.Frame(dt);
    scriptShots.FrameDone(renderer);
    ++frame;
    elapsed += dt;
    if (!shot && !seeking) PaceFrame(engine, window.vsync(), start);
    meter.FrameDone(&renderer);
  }
  Log::Info(Str("stopped after ", frame, " frames"));
  if (!shot) return 0;
  std::string error;
  if (!WritePng(renderer.TakeCapture(), options.screenshot, &error)) {
    std::fprintf(stderr, "motocross: cannot write the screenshot %s: %s\n", options.screenshot.c_str(),
                 error.c_str());
    return 2;
  }
  Log::Info("screenshot written to " + options.screenshot);
  return 0;
}

// The platform's systems in frame order (platform/render/SystemOrder.h),
// the scenes, then the main loop of a window or a headless run.
int RunEngine(Engine& engine, const CommandLine& options, Window* window, ParsedScript script,
              const replay::Replay* ride) {
  RegisterGameScenes(engine.scenes());
  replay::ReplaySystem& replays = replay::ReplaySystem::Of(engine);
  if (options.record) replays.recordTo = *options.record;
  replays.traceRun = TraceReplay;
  RaceSession* race = nullptr;
  std::optional<RaceSceneName> rideScene;
  if (ride) {
    rideScene = ParseRaceSceneName(ride->info.level);
    if (!rideScene) {
      std::fprintf(stderr, "motocross: the replay names no race scene ('%s')\n", ride->info.level.c_str());
      return 2;
    }
    SetUpReplayRide(engine, *ride);
    race = &engine.AddSystem<RaceSession>(
        RaceSession::kOrder, engine,
        RaceRequest{rideScene->number, rideScene->kind == LevelKind::FreeRide, false});
  } else if (options.race || options.bot) {
    race = &engine.AddSystem<RaceSession>(
        RaceSession::kOrder, engine, RaceRequest{options.race.value_or(0), options.freeRide, options.bot});
  }
  const std::string scene = ride           ? ride->info.level
                            : options.race ? race->SceneName()
                                           : (options.scene.empty() ? "start" : options.scene);
  if (!engine.scenes().Has(scene)) {
    std::fprintf(stderr, "motocross: there is no scene '%s'\n", scene.c_str());
    return 2;
  }
  UiScriptRunner* runner = nullptr;
  if (!options.script.empty())
    runner =
        &engine.AddSystem<UiScriptRunner>(UiScriptRunner::kOrder, engine, std::move(script), options.script);
  // The race measured quiet (riding RMS about -28 dBFS, peaks -9); twice
  // the gain puts the ride near -22 dBFS with the countdown's voice, the
  // panels' music and the engines in balance and peaks below -1 dBFS.
  AudioSystem::Of(engine).SetMixGain(kGameMixGain);
  UISystem::Install(engine);
  InstallHouseAds(engine);
  if (!InstallBackend(engine, options)) return 2;
  int status = 0;
  // Headless runs read keys too (a script rides with them), but open no device.
  InputSystem& input =
      engine.AddSystem<InputSystem>(system_order::kInput, engine, InputSettings{}, window != nullptr);
  input.LoadBindings(engine.persistentDataPath() + "/" + Bindings::kFileName);
  if (!window) {
    // Only a script's screenshots look at a headless run's 2D overlay.
    engine.SetOverlayWanted(!options.script.empty());
    if (options.windowWidth > 0) {  // the screen shape the layouts see
      engine.screen().width = options.windowWidth;
      engine.screen().height = options.windowHeight;
    }
    engine.AddSystem<RenderSystem>(system_order::kRenderer, engine);
    engine.scenes().LoadScene(scene);
    status = RunHeadless(engine, options);
    if (options.race) LetRequestsLeave(engine);
  } else {
    auto backend = std::make_unique<GlBackend>(*window);
    std::string error;
    if (!backend->Init(&error)) {
      std::fprintf(stderr, "motocross: %s\n", error.c_str());
      return 1;
    }
    window->UpdateScreen(engine);
    WindowSystem& windowSystem = engine.AddSystem<WindowSystem>(system_order::kWindow, engine, *window);
    // A picture keeps the window it was opened with (no vsync, no full screen).
    if (options.screenshot.empty()) windowSystem.ApplyDisplayPrefs();
    RenderSystem& renderer =
        engine.AddSystem<RenderSystem>(system_order::kRenderer, engine, std::move(backend));
    if (options.renderScale) renderer.display().renderScale = *options.renderScale;
    if (options.fpsCap) renderer.display().frameRateCap = *options.fpsCap;
    // Fixed-step frames for a picture: as fast as they come.
    if (!options.screenshot.empty()) renderer.display().frameRateCap = 0;
    ScriptShots scriptShots;
    if (runner) scriptShots.Install(*runner, renderer);
    engine.scenes().LoadScene(scene);
    status = RunWindowed(engine, options, *window, renderer, scriptShots);
  }
  if (runner && status == 0)
    status = ScriptStatusAtEnd(*runner, engine.app().quitRequested(), options.script);
  if (race && options.race && options.telemetry && status == 0 &&
      !WriteReport(*options.telemetry, race->TelemetryJson()))
    status = 2;
  if (race && options.race && options.report && status == 0 &&
      !WriteReport(*options.report, race->ReportJson()))
    status = 2;
  return status;
}

// --verify-replay: the ride and its verdict; 0 matching, 1 not.
int VerifyReplayFile(const CommandLine& options, const replay::Replay& run) {
  const ReplayVerdict verdict = VerifyReplay(run);
  std::fprintf(
      stderr, "motocross: %s %s\n", options.verifyReplay->c_str(),
      verdict.matches ? "rides to the time it claims" : ("does not match: " + verdict.reason).c_str());
  if (options.report && !WriteReport(*options.report, VerdictJson(run, verdict))) return 2;
  return verdict.matches ? 0 : 1;
}

}  // namespace

int RunGame(const CommandLine& options) {
  if (options.printSave) return PrintSave(options);
  EngineConfig config;
  config.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::string error;
  if (!EnsureDir(config.dataDir, &error)) {
    std::fprintf(stderr, "motocross: cannot use the data folder %s: %s\n", config.dataDir.c_str(),
                 error.c_str());
    return 2;
  }
  if (options.headless && !options.screenshot.empty()) {
    std::fprintf(stderr, "motocross: --screenshot needs the window; leave out --headless\n");
    return 2;
  }
  // A headless run repeats exactly, so its seed is fixed unless given.
  config.seed = options.seed ? *options.seed : (options.headless ? 1 : std::random_device{}());
  config.headless = options.headless;

  // A replay rides with its own seed, in a scratch data folder.
  std::optional<replay::Replay> ride;
  std::optional<ScratchDir> scratch;
  if (const std::optional<std::string>& file = options.verifyReplay ? options.verifyReplay : options.watch) {
    ride = ReadReplayFile(*file, &error);
    if (!ride) {
      std::fprintf(stderr, "motocross: %s is not a replay this game can read: %s\n", file->c_str(),
                   error.c_str());
      return 2;
    }
    if (options.verifyReplay) return VerifyReplayFile(options, *ride);
    scratch.emplace();
    if (scratch->path().empty()) {
      std::fprintf(stderr, "motocross: no scratch folder for the replay\n");
      return 2;
    }
    config.dataDir = scratch->path();
    config.seed = ride->info.seed;
  }
  Log::SetFile(config.dataDir + "/motocross.log");
  Log::Info(Str(VersionText(), ", data in ", config.dataDir, ", seed ", config.seed));

  if (options.accountRegister || options.accountLogin) {
    const int status = RunAccountCommand(options, config.dataDir, std::cin, ::isatty(STDIN_FILENO) == 1);
    Log::SetFile("");
    return status;
  }

  ParsedScript script;
  if (!options.script.empty() && !LoadScript(options, script)) {
    Log::SetFile("");
    return 2;
  }

  int status = 0;
  {
    // The window (and its GL context) outlives the engine, whose renderer
    // frees GPU objects as it goes.
    std::unique_ptr<Window> window;
    if (!config.headless) {
      window = std::make_unique<Window>();
      WindowSettings settings;
      settings.gles = options.gles;
      settings.vsync = options.screenshot.empty();
      if (options.windowWidth > 0) {
        settings.width = options.windowWidth;
        settings.height = options.windowHeight;
      }
      settings.ignoreFocusLoss = !options.screenshot.empty();
      if (!window->Open(settings, &error)) {
        std::fprintf(stderr, "motocross: %s (no display? try --headless)\n", error.c_str());
        Log::SetFile("");
        return 1;
      }
    }
    Engine engine(config);
    status = RunEngine(engine, options, window.get(), std::move(script), ride ? &*ride : nullptr);
  }
  Log::SetFile("");
  return status;
}

}  // namespace moto
