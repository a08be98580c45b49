/*
 * Opens an SDL window with an OpenGL or OpenGL ES context, mirrors its size and state into the
 * engine's Screen and passes SDL's events on. Open comes first and leaves the Screen alone;
 * UpdateScreen fills it in. Until a window exists, resizing, fullscreen, vsync and swap calls do
 * nothing. Fullscreen can change through the preferences or F11, and both routes end by reading
 * the state back from the window.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/render/GlDriverPin.h"

namespace moto {

namespace {

void SetContextAttributes(bool gles) {
  SDL_GL_ResetAttributes();
  if (gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

// Teardown runs in reverse order of creation, the context before its window. Each check allows for
// an Open that failed partway.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(const WindowSettings& settings, std::string* error) {
  settings_ = settings;
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return false;
  };
  // EGL on X11 is how a desktop gets an OpenGL ES context, as on a phone.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, settings.gles ? "1" : "0");
  // The hints are set before SDL's video starts, so that they are in place when it chooses how to
  // load GL.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, settings.gles ? "1" : "0");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL video");
  ownsVideo_ = true;
  // Attributes need a running video subsystem and shape the next window and context, so they
  // belong between the two calls.
  SetContextAttributes(settings.gles);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.width, settings.height, flags);
  if (!window_) return fail("cannot open the window");
  context_ = SDL_GL_CreateContext(window_);
  if (!context_)
    return fail(settings.gles ? "cannot create an OpenGL ES 3.0 context"
                              : "cannot create an OpenGL 3.3 context");
  PinGlDriverForLeakReports();
  // Late swap tearing first (smoother when a frame is late), then plain vsync.
  vsync_ = settings.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  description_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " on " +
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::Info("window " + std::to_string(settings.width) + "x" + std::to_string(settings.height) + ", " +
            description_);
  return true;
}

void Window::UpdateScreen(Engine& engine) const {
  if (!window_) return;
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  Screen& screen = engine.screen();
  // Sizes are in pixels and at least 1, so a division by them is defined. A window 1280 points
  // wide with 2560 pixels gets a dpiScale of 2.
  screen.width = std::max(1, pw);
  screen.height = std::max(1, ph);
  screen.dpiScale = w > 0 ? float(pw) / float(w) : 1.0f;
  // The desktop fullscreen flag includes this bit, so the test matches both kinds of fullscreen.
  screen.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullscreen(bool fullscreen, Engine& engine) {
  if (!window_) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
  // Runs after a failed switch too, so the Screen shows the window's real mode rather than the one
  // requested.
  UpdateScreen(engine);
}

void Window::SetVsync(bool on) {
  if (!window_) return;
  vsync_ = on && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
  if (!on) SDL_GL_SetSwapInterval(0);
}

void WindowSystem::ApplyDisplayPrefs() {
  const Prefs& prefs = engine_.prefs();
  const bool full = prefs.GetInt(kFullScreenPref, 0) != 0;
  // Acting only on a difference avoids a needless mode switch. Where the driver refused vsync, the
  // difference remains and each call tries again.
  if (full != engine_.screen().fullscreen) window_.SetFullscreen(full, engine_);
  const bool vsync = prefs.GetInt(kVsyncPref, 1) != 0;
  if (vsync != window_.vsync()) window_.SetVsync(vsync);
}

void Window::PumpEvents(Engine& engine) {
  SDL_Event event;
  // Each break leaves only the switch, so every event still reaches the dispatch below, after the
  // Screen has been updated for it.
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        engine.app().Quit();
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreen(engine);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine.screen().focused = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!settings_.ignoreFocusLoss) engine.screen().focused = false;
            break;
          case SDL_WINDOWEVENT_CLOSE:
            engine.app().Quit();
            break;
          default:
            break;
        }
        break;
      // A phone's app going to the background (home, a call) loses the focus too.
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        engine.screen().focused = false;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        engine.screen().focused = true;
        break;
      case SDL_KEYDOWN:
        // Key repeats are skipped, or holding F11 would keep toggling.
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
          SetFullscreen(!engine.screen().fullscreen, engine);
          // Saves the mode that SetFullscreen read back, so a failed switch does not store a mode
          // the window never entered.
          engine.prefs().SetInt(kFullScreenPref, engine.screen().fullscreen ? 1 : 0);
        }
        break;
      default:
        break;
    }
    engine.DispatchPlatformEvent(event);
  }
}

void Window::SwapBuffers() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace moto
