#include "app/GameRun.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/render/GlBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SystemOrder.h"
#include "platform/render/Window.h"
#include "scenes/Scenes.h"

namespace moto {

namespace {

// Headless runs and screenshots advance by exactly this, so they repeat.
constexpr float kFixedFrameTime = 1.0f / 60.0f;

int RunHeadless(Engine& engine, const CommandLine& options) {
  long frame = 0;
  double elapsed = 0.0;
  while (!engine.app().quitRequested()) {
    if (options.frames && frame >= *options.frames) break;
    if (options.seconds && elapsed + 1e-9 >= *options.seconds) break;
    engine.Frame(kFixedFrameTime);
    ++frame;
    elapsed += kFixedFrameTime;
  }
  Log::Info(Str("stopped after ", frame, " frames"));
  return 0;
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

int RunWindowed(Engine& engine, const CommandLine& options, const Window& window, RenderSystem& renderer) {
  const bool shot = !options.screenshot.empty();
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
    if (shot || frame == 0) dt = kFixedFrameTime;
    if (shot && frame == frames - 1) renderer.RequestCapture();
    engine.Frame(dt);
    ++frame;
    elapsed += dt;
    if (!shot) PaceFrame(engine, window.vsync(), start);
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

int RunEngine(Engine& engine, const CommandLine& options, Window* window) {
  RegisterGameScenes(engine.scenes());
  const std::string scene = options.scene.empty() ? "start" : options.scene;
  if (!engine.scenes().Has(scene)) {
    std::fprintf(stderr, "motocross: there is no scene '%s'\n", scene.c_str());
    return 2;
  }
  if (!window) {
    engine.AddSystem<RenderSystem>(system_order::kRenderer, engine);
    engine.scenes().LoadScene(scene);
    return RunHeadless(engine, options);
  }
  auto backend = std::make_unique<GlBackend>(*window);
  std::string error;
  if (!backend->Init(&error)) {
    std::fprintf(stderr, "motocross: %s\n", error.c_str());
    return 1;
  }
  window->UpdateScreen(engine);
  engine.AddSystem<WindowSystem>(system_order::kWindow, engine, *window);
  RenderSystem& renderer =
      engine.AddSystem<RenderSystem>(system_order::kRenderer, engine, std::move(backend));
  engine.scenes().LoadScene(scene);
  return RunWindowed(engine, options, *window, renderer);
}

}  // namespace

int RunGame(const CommandLine& options) {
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
  Log::SetFile(config.dataDir + "/motocross.log");
  Log::Info(Str(VersionText(), ", data in ", config.dataDir, ", seed ", config.seed));

  int status = 0;
  {
    // The window (and its GL context) outlives the engine, whose renderer
    // frees GPU objects as it goes.
    std::unique_ptr<Window> window;
    if (!options.headless) {
      window = std::make_unique<Window>();
      WindowSettings settings;
      settings.gles = options.gles;
      settings.vsync = options.screenshot.empty();
      if (!window->Open(settings, &error)) {
        std::fprintf(stderr, "motocross: %s (no display? try --headless)\n", error.c_str());
        Log::SetFile("");
        return 1;
      }
    }
    Engine engine(config);
    status = RunEngine(engine, options, window.get());
  }
  Log::SetFile("");
  return status;
}

}  // namespace moto
