// The menu canvas's building blocks in one look: panels, labels and buttons
// placed on the 1920 x 1080 reference canvas, with the menu's colours.
#pragma once

#include <string>

#include "common/MathTypes.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace moto::menu_ui {

// The palette: dark blue-grey panels, orange for the main actions.
inline constexpr Color kPanel{0.07f, 0.09f, 0.13f, 1.0f};
inline constexpr Color kCard{0.14f, 0.17f, 0.23f, 0.96f};
inline constexpr Color kAccent{0.96f, 0.45f, 0.08f, 1.0f};
inline constexpr Color kSecondary{0.22f, 0.30f, 0.42f, 1.0f};
inline constexpr Color kTextLight{0.96f, 0.96f, 0.96f, 1.0f};
inline constexpr Color kTextDim{0.70f, 0.74f, 0.80f, 1.0f};
inline constexpr Color kCoin{1.0f, 0.80f, 0.15f, 1.0f};

// Where a rectangle hangs in its parent: anchor = pivot (0..1 each way),
// `at` the offset from that point, y up.
struct Place {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 at{0.0f};
  Vec2 size{100.0f, 100.0f};
};

GameObject& Node(Engine& e, const std::string& name, GameObject& parent, const Place& place);
// The parent's whole rectangle.
GameObject& FullNode(Engine& e, const std::string& name, GameObject& parent);
Image& Panel(Engine& e, const std::string& name, GameObject& parent, const Place& place, Color colour);
// The drawn coin beside a price or a balance (the object "coinIcon").
Image& CoinIcon(Engine& e, GameObject& parent, const Place& place);
Text& Label(Engine& e, const std::string& name, GameObject& parent, const Place& place,
            const std::string& text, int fontSize, TextAlign align = TextAlign::MiddleCenter,
            Color colour = kTextLight);
// A button object named `name` with a centred label (the object "label").
Button& MakeButton(Engine& e, const std::string& name, GameObject& parent, const Place& place,
                   const std::string& text, Color colour, int fontSize = 44);
Text& LabelOf(Button& button);

}  // namespace moto::menu_ui
