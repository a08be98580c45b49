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

void BuildGarage(Engine& e, GameObject& canvas, UIManager& ui, Button& opener, Camera& menuCamera);

}  // namespace moto
