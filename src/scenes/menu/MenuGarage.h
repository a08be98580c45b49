// The garage of the menu scene: its page with the rider and bike choice
// panels, the garage corner of the backdrop with the browsed models, the
// chosen bike and rider beside the start grid, and the menu camera's
// garage pose.
#pragma once

namespace moto {

class Button;
class Camera;
class Engine;
class GameObject;
class UIManager;

// The garage page on the menu canvas (1080 units high at every shape): the
// title bar across the top and the choice panels' top edge above the
// bottom; the camera frames the bike and rider in the band between.
inline constexpr float kGarageBarHeight = 176.0f;
inline constexpr float kGaragePanelsTop = 420.0f;

void BuildGarage(Engine& e, GameObject& canvas, UIManager& ui, Button& opener, Camera& menuCamera);

}  // namespace moto
