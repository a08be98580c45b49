// A headless engine with the input system and a stand-in for the window that
// hands each frame's SDL events over at the point the window would pump them.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace moto::test {

// Stands in for the window as the source of SDL events: a test fills the queue, and the engine's
// frame calls BeginFrame, which dispatches the events in order and empties the queue. The free
// functions build zeroed SDL events with just the needed fields set. InputFixture joins the two,
// as its Frame loads the queue and then steps the engine, after which the test reads Input.
class EventFeeder : public EngineSystem {
 public:
  explicit EventFeeder(Engine& engine) : engine_(engine) {}
  void BeginFrame() override {
    for (const SDL_Event& e : queue) engine_.DispatchPlatformEvent(e);
    // Without this, the same presses would be dispatched again in the next frame.
    queue.clear();
  }
  std::vector<SDL_Event> queue;

 private:
  Engine& engine_;
};

inline SDL_Event Blank(Uint32 type) {
  SDL_Event e;
  // SDL_Event is a union, so the whole of it is zeroed before the type is set. Fields a builder
  // leaves alone, such as the mouse's which, then read as 0.
  std::memset(&e, 0, sizeof e);
  e.type = type;
  return e;
}

inline SDL_Event Key(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e = Blank(down ? SDL_KEYDOWN : SDL_KEYUP);
  e.key.keysym.scancode = code;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

inline SDL_Event PadAxis(int pad, SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e = Blank(SDL_CONTROLLERAXISMOTION);
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

inline SDL_Event PadButton(int pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e = Blank(down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP);
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

inline SDL_Event PadRemoved(int pad) {
  SDL_Event e = Blank(SDL_CONTROLLERDEVICEREMOVED);
  // For a removal SDL puts the instance id here, the same number that axis and button events
  // carry.
  e.cdevice.which = pad;
  return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports fingers. The device matters only
// to tests that pass SDL_MOUSE_TOUCHID.
inline SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e = Blank(type);
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

inline SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event e = Blank(SDL_WINDOWEVENT);
  e.window.event = static_cast<Uint8>(id);
  return e;
}

class InputFixture : public ::testing::Test {
 protected:
  // 0.1 s frames: with the default 3 units per second a key axis moves 0.3 a frame.
  static constexpr float kFrame = 0.1f;

  // Replaces whatever is still queued. Called with no events it runs a frame in which nothing
  // changes, so held keys stay held.
  void Frame(std::vector<SDL_Event> events = {}) {
    feeder.queue = std::move(events);
    engine.Frame(kFrame);
  }

  // Must stay the first member: the references below are initialised from it in order of
  // declaration.
  Engine engine;
  EventFeeder& feeder = engine.AddSystem<EventFeeder>(0, engine);
  InputSystem& system = engine.AddSystem<InputSystem>(InputSystem::kSystemOrder, engine);
  Input& input = engine.input();
};

}  // namespace moto::test
