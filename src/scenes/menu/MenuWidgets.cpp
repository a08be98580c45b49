/*
 * Builds the menu's interface objects from a few layered helpers. Node makes an object on the UI
 * layer with its rectangle, and Panel and Label add an image or a text to it. MakeButton puts a
 * button on a panel and a text on a child that fills it, which LabelOf finds again. The helpers
 * return references, so callers can go on adjusting what they made.
 */
#include "scenes/menu/MenuWidgets.h"

#include "common/Layers.h"
#include "scenes/UiIcons.h"

namespace moto::menu_ui {

GameObject& Node(Engine& e, const std::string& name, GameObject& parent, const Place& place) {
  GameObject& go = e.CreateObject(name, &parent.transform());
  go.SetLayer(kUiLayer);
  RectTransform& rt = go.AddComponent<RectTransform>();
  // Anchors that meet in one point make the size absolute. With anchor {1, 0}, an offset of {-40,
  // 40} sets the bottom-right corner 40 units in from the parent's.
  rt.anchorMin = rt.anchorMax = rt.pivot = place.anchor;
  rt.anchoredPosition = place.at;
  rt.sizeDelta = place.size;
  return go;
}

GameObject& FullNode(Engine& e, const std::string& name, GameObject& parent) {
  GameObject& go = e.CreateObject(name, &parent.transform());
  go.SetLayer(kUiLayer);
  go.AddComponent<RectTransform>().Stretch();
  return go;
}

Image& Panel(Engine& e, const std::string& name, GameObject& parent, const Place& place, Color colour) {
  Image& image = Node(e, name, parent, place).AddComponent<Image>();
  image.color = colour;
  return image;
}

Image& CoinIcon(Engine& e, GameObject& parent, const Place& place) {
  Image& image = Panel(e, "coinIcon", parent, place, kCoin);
  image.texture = IconImage(UiIcon::Coin);
  image.raycastTarget = false;
  return image;
}

Text& Label(Engine& e, const std::string& name, GameObject& parent, const Place& place,
            const std::string& text, int fontSize, TextAlign align, Color colour) {
  Text& t = Node(e, name, parent, place).AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = align;
  t.color = colour;
  return t;
}

Button& MakeButton(Engine& e, const std::string& name, GameObject& parent, const Place& place,
                   const std::string& text, Color colour, int fontSize) {
  Image& back = Panel(e, name, parent, place, colour);
  Button& b = back.gameObject().AddComponent<Button>();
  b.colors.pressedColor = Color{0.70f, 0.70f, 0.70f, 1.0f};
  GameObject& label = FullNode(e, "label", back.gameObject());
  Text& t = label.AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = kTextLight;
  return b;
}

// `true` includes inactive objects, which matters because pages are filled while hidden. The
// result is dereferenced unchecked, so the button must have a text below it, as those from
// MakeButton do.
Text& LabelOf(Button& button) { return *button.GetComponentInChildren<Text>(true); }

}  // namespace moto::menu_ui
