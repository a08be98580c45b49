// The game's window: SDL2 with an OpenGL 3.3 core context, or an OpenGL ES
// 3.0 context over EGL (the phone's path, also tested here). It pumps SDL's
// events once per frame: window events (resize, focus, close, F11 for
// fullscreen) it handles itself, and every event goes on to the engine's
// platform-event listeners (input devices, text entry).
#pragma once

#include <string>

#include "platform/core/Engine.h"

struct SDL_Window;

namespace moto {

struct WindowSettings {
  std::string title = "Motocross";
  int width = 1280;  // window points
  int height = 720;
  bool gles = false;  // OpenGL ES 3.0 over EGL instead of OpenGL 3.3 core
  bool vsync = true;
  bool fullscreen = false;
  bool hidden = false;  // tests and screenshots need no visible window
  // A picture of fixed frames (--screenshot) keeps the focus whatever the
  // desktop does: windows of tests side by side take it from one another.
  bool ignoreFocusLoss = false;
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False and why when SDL, the display or the GL context is not available.
  bool Open(const WindowSettings& settings, std::string* error);
  bool isOpen() const { return window_ != nullptr; }
  bool gles() const { return settings_.gles; }
  const std::string& glDescription() const { return description_; }

  // Drains SDL's queue: handles window events, hands all to the engine.
  void PumpEvents(Engine& engine);
  void SetFullscreen(bool fullscreen, Engine& engine);
  // Waits for the display's refresh before each swap, or not.
  void SetVsync(bool on);
  void UpdateScreen(Engine& engine) const;
  void SwapBuffers();
  bool vsync() const { return vsync_; }

 private:
  WindowSettings settings_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  bool ownsVideo_ = false;
  std::string description_;
};

// The preference keys of the window's display settings (ints): 1 full
// screen (absent: a window), 0 no vertical sync (absent: vsync on).
inline constexpr const char* kFullScreenPref = "fullScreen";
inline constexpr const char* kVsyncPref = "vsync";

// The window as an engine system: pumps events at the start of each frame.
class WindowSystem final : public EngineSystem {
 public:
  WindowSystem(Engine& engine, Window& window) : engine_(engine), window_(window) {}
  void BeginFrame() override { window_.PumpEvents(engine_); }
  // Full screen and vertical sync as the preferences say (at start, and
  // again when the settings page changed them).
  void ApplyDisplayPrefs();
  bool vsync() const { return window_.vsync(); }

 private:
  Engine& engine_;
  Window& window_;
};

}  // namespace moto
