// The engine's clocks as components read them. All in seconds; "scaled" time
// runs at timeScale (0 pauses it), "unscaled" time always runs.
#pragma once

namespace moto {

struct Time {
  // Scaled time step of this frame; inside a fixed step it reads fixedDeltaTime.
  float deltaTime = 0.0f;
  // Real time step of this frame, unaffected by timeScale.
  float unscaledDeltaTime = 0.0f;
  // Length of one physics step in game time.
  float fixedDeltaTime = 0.02f;
  // Game time per real time; 0 stops fixed steps and scaled waits.
  float timeScale = 1.0f;
  // A longer real frame counts as this much (a stall never explodes the physics).
  float maximumDeltaTime = 1.0f / 3.0f;
  // Scaled game time at the start of this frame (inside a fixed step: that step's time).
  double time = 0.0;
  // Real time since the engine started, advanced once per frame.
  double unscaledTime = 0.0;
  // Game time of the last fixed step.
  double fixedTime = 0.0;
  // Frames begun so far; the first frame is 1.
  int frameCount = 0;
  // Frames per second the main loop aims for; -1 means as fast as the display allows.
  int targetFrameRate = -1;
  // True while fixed steps run.
  bool inFixedTimeStep = false;
};

}  // namespace moto
