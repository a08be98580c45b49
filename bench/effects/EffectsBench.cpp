// What the storm costs a race: building the rain mesh once at load, and the
// storm's share of a frame (rain following the camera, lightning timing, the
// flash relighting the scene) in a headless engine with the renderer's walk.
#include <benchmark/benchmark.h>

#include "effects/Storm.h"
#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSystem.h"

namespace moto {
namespace {

void BM_BuildRainMesh(benchmark::State& state) {
  const RainSettings settings;
  for (auto _ : state) benchmark::DoNotOptimize(BuildRainMesh(settings));
}
BENCHMARK(BM_BuildRainMesh)->Unit(benchmark::kMillisecond);

// A frame of a scene that holds only the storm (with the flash on half the
// time), so the figure is the storm's own cost.
void BM_StormFrame(benchmark::State& state) {
  Engine engine;
  engine.AddSystem<RenderSystem>(1000, engine);
  engine.CreateObject("RenderSettings").AddComponent<RenderSettings>().environment = StormNightEnvironment();
  engine.CreateObject("Moon").AddComponent<Light>();
  GameObject& cam = engine.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  Camera& camera = cam.AddComponent<Camera>();
  StormSettings s;
  s.offMin = s.offMax = 0.5f;
  s.onMin = s.onMax = 0.5f;
  AddStorm(engine, camera, s);
  float yaw = 0.0f;
  for (auto _ : state) {
    cam.transform().SetEulerAngles({5.0f, yaw += 0.5f, 0.0f});
    engine.Frame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_StormFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace moto

BENCHMARK_MAIN();
