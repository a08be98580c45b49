// The UI's part of the frame. At the start of each frame (after the input
// devices have reported) it lays out every canvas, turns the mouse, each
// finger and scripted presses into pointer calls on the element under them,
// hands the on-screen controls' holds to Input and the typing to the focused
// field. In the render slot it lays out again and fills engine.overlay().
//
// Sections: set-up | the frame | hit testing | pointers | drawing
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Engine.h"
#include "platform/ui/GlyphAtlas.h"

namespace moto {

class Canvas;
class Graphic;
class InputField;
class Selectable;

struct UiHit {
  Graphic* graphic = nullptr;        // the topmost graphic taking hits there
  Selectable* selectable = nullptr;  // the element that graphic belongs to, if any
};

class UISystem : public EngineSystem {
 public:
  // After the input devices (below 900), before the renderer (1000 and up).
  static constexpr int kOrder = 900;
  // Adds the system to the engine (once); returns it.
  static UISystem& Install(Engine& engine);

  explicit UISystem(Engine& engine) : engine_(engine) {}

  void BeginFrame() override;
  void Render() override;

  // Lays out every canvas for the current screen.
  void LayoutAll();
  // Root canvases in drawing order.
  std::vector<Canvas*> Canvases() const;
  // What a pointer at this screen position (pixels, y down) would hit.
  UiHit HitTest(const Vec2& screenPosition) const;

  // Scripted pointers: held down at a screen position until released; read
  // at the next BeginFrame like a finger.
  void SetScriptPointer(int id, const Vec2& screenPosition, bool down);

  void SetFocus(InputField* field);
  InputField* focused() const;
  // A focused field wants the device's text input (the on-screen keyboard).
  bool textInputWanted() const { return focused() != nullptr; }

  GlyphAtlas& atlas() { return atlas_; }
  // One line of text centred on a screen point (pixels, y down), the line
  // `lineHeight` pixels tall: for 2D layers outside the canvases (ad panels).
  void DrawTextLine(OverlayDrawList& list, std::string_view text, const Vec2& center, float lineHeight,
                    const Color& color);
  // Draws every canvas into the list (the render slot does this into engine.overlay()).
  void Draw(OverlayDrawList& list);

 private:
  struct PointerSample {
    int id;
    Vec2 screen;
    bool down;
    bool tapped = false;  // went down and up again since the last frame
  };
  struct Held {
    Ref<Selectable> target;
    Vec2 screen{0.0f};
  };

  std::vector<PointerSample> SamplePointers() const;
  void ProcessPointers();
  void Press(const PointerSample& p);
  void Release(int id, const Vec2& screen, bool click);
  void FeedOnScreenControls();
  void FeedTyping();

  Engine& engine_;
  GlyphAtlas atlas_;
  std::map<int, Held> held_;
  std::map<int, PointerSample> scriptPointers_;
  std::set<std::string> fedAxes_, fedButtons_;
  Ref<InputField> focused_;
};

}  // namespace moto
