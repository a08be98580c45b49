// Where the platform's systems sit in the frame: Engine::AddSystem sorts by
// these. The window pumps events before anyone reads input; the UI fills the
// overlay before the renderer draws the scene and the overlay over it.
#pragma once

namespace moto::system_order {

inline constexpr int kWindow = -1000;   // BeginFrame: SDL events -> engine listeners
inline constexpr int kInput = -900;     // BeginFrame: device state into Input
inline constexpr int kPhysics = 0;      // FixedStep
inline constexpr int kAudio = 500;      // Render: listener follows the camera
inline constexpr int kUi = 900;         // Render: fills the overlay draw list
inline constexpr int kRenderer = 1000;  // Render: scene, then overlay; EndFrame: present

}  // namespace moto::system_order
