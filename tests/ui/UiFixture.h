// A headless engine with the UI system and one canvas, and helpers that
// place elements on it in reference units from the canvas's bottom-left.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace moto::test {

// Typing and keys reach Input the way a device's do: during the frame,
// after Input has started it (edges set before a frame would be cleared).
struct DeviceStandIn : EngineSystem {
  explicit DeviceStandIn(Engine& e) : engine(e) {}
  void BeginFrame() override {
    engine.input().AddText(text);
    text.clear();
    for (const auto& [key, down] : keys) engine.input().SetKey(key, down);
    keys.clear();
    for (bool down : mouse) engine.input().SetMouseButton(0, down);
    mouse.clear();
    if (touches) engine.input().SetTouches(*touches);
    touches.reset();
  }
  Engine& engine;
  std::string text;
  std::vector<std::pair<KeyCode, bool>> keys;
  std::vector<bool> mouse;                    // the left button's changes during this frame, in order
  std::optional<std::vector<Touch>> touches;  // this frame's fingers, as the screen reports them
};

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() : ui(UISystem::Install(engine)), device(engine.AddSystem<DeviceStandIn>(100, engine)) {
    canvasObject = &engine.CreateObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = &canvasObject->AddComponent<Canvas>();
  }

  // An element with its bottom-left corner at `min` (canvas units).
  RectTransform& Rect(const char* name, Vec2 min, Vec2 size, GameObject* parent = nullptr) {
    GameObject& go = engine.CreateObject(name, &(parent ? *parent : *canvasObject).transform());
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(0.0f);
    rt.anchoredPosition = min;
    rt.sizeDelta = size;
    return rt;
  }
  Image& ImageAt(const char* name, Vec2 min, Vec2 size, GameObject* parent = nullptr) {
    return Rect(name, min, size, parent).gameObject().AddComponent<Image>();
  }
  Button& ButtonAt(const char* name, Vec2 min, Vec2 size, int* clicks, GameObject* parent = nullptr) {
    Image& image = ImageAt(name, min, size, parent);
    Button& b = image.gameObject().AddComponent<Button>();
    if (clicks) b.onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  // Screen pixels of a canvas point (the default screen is 1280 x 720).
  Vec2 Screen(Vec2 canvasPoint) {
    ui.LayoutAll();
    return canvas->CanvasToScreen(canvasPoint);
  }
  void Frame() { engine.Frame(1.0f / 60.0f); }
  void Mouse(Vec2 canvasPoint, bool down) {
    engine.input().SetMousePosition(Screen(canvasPoint));
    engine.input().SetMouseButton(0, down);
    Frame();
  }
  void Click(Vec2 canvasPoint) {
    Mouse(canvasPoint, true);
    Mouse(canvasPoint, false);
  }

  Engine engine;
  UISystem& ui;
  DeviceStandIn& device;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace moto::test
