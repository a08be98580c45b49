// What reading the player's devices costs per rendered frame: a busy frame
// (throttle held, a stick moving, two fingers on the screen) through the
// input system's event handling and its per-frame step.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace {

SDL_Event Blank(Uint32 type) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  return e;
}

void BM_InputBusyFrame(benchmark::State& state) {
  moto::Engine engine;
  moto::InputSystem system(engine);
  SDL_Event key = Blank(SDL_KEYDOWN);
  key.key.keysym.scancode = SDL_SCANCODE_UP;
  SDL_Event stick = Blank(SDL_CONTROLLERAXISMOTION);
  stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  SDL_Event fingers[2] = {Blank(SDL_FINGERDOWN), Blank(SDL_FINGERDOWN)};
  fingers[1].tfinger.fingerId = 1;
  engine.DispatchPlatformEvent(key);
  for (SDL_Event& f : fingers) {
    engine.DispatchPlatformEvent(f);
    f.type = SDL_FINGERMOTION;
  }
  engine.time().unscaledDeltaTime = 1.0f / 60.0f;
  float t = 0.0f;
  for (auto _ : state) {
    engine.input().NewFrame();
    t += 0.01f;
    stick.caxis.value = static_cast<Sint16>(20000.0f * (t - static_cast<float>(static_cast<int>(t))));
    engine.DispatchPlatformEvent(stick);
    for (SDL_Event& f : fingers) {
      f.tfinger.x = t - static_cast<float>(static_cast<int>(t));
      engine.DispatchPlatformEvent(f);
    }
    system.BeginFrame();
    benchmark::DoNotOptimize(engine.input().GetAxis("Horizontal"));
  }
}
BENCHMARK(BM_InputBusyFrame);

}  // namespace
