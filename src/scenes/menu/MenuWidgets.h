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

// The smallest control a thumb hits reliably: 48 dp, about 9 mm. The menu
// canvas is scaled by the screen's height, the short side of a phone held
// sideways, which stands for 360 dp (the smallest common phones; a 6.1"
// phone at 2340 x 1080 is 411 dp across and gets more): 48 dp is then
// 1080 * 48 / 360 units at every shape. The canvas is 1440 units wide at
// 4:3, 1920 at 16:9 and 2400 at 20:9.
inline constexpr float kThumb = 144.0f;
// The narrowest menu canvas (4:3): the pages' content fits this width.
inline constexpr float kNarrowWidth = 1440.0f;
// A sub-menu page's card keeps this far from the screen's edges.
inline constexpr float kCardMargin = 30.0f;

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
// Across the parent's whole width at its top (`top` true) or bottom, `height`
// high, `inset` units in from the edge.
void SpanWidth(RectTransform& rt, bool top, float height, float inset = 0.0f);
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
