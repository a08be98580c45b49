// The window and GL backend a windowed render benchmark draws into: skips
// the benchmark with the reason when there is no display or no context.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/GlBackend.h"
#include "platform/render/Window.h"

namespace moto {

// Opens `window` without vsync (GL 3.3, or GLES 3.0 when `gles`) and returns
// its backend, or null after marking `state` skipped.
inline std::unique_ptr<GlBackend> OpenBenchWindow(benchmark::State& state, Window& window, bool gles) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY (start Xvfb: . tools/test-setup/xvfb.sh)");
    return nullptr;
  }
  WindowSettings settings;
  settings.vsync = false;
  settings.gles = gles;
  std::string error;
  auto backend = std::make_unique<GlBackend>(window);
  if (!window.Open(settings, &error) || !backend->Init(&error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  return backend;
}

}  // namespace moto
