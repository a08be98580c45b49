/*
 * Turns raw pointers into calls on UI elements, feeds touch controls and typing onward, and draws
 * the canvases. Layout comes first in a frame because hit tests compare points with the rectangles
 * it leaves behind. ProcessPointers compares this frame's samples with held_, which remembers what
 * each pointer id pressed, and calls Press or Release on a change. Both ask HitTest, which walks
 * the canvases in the same order Draw uses, so what is seen on top is what gets pressed. Focus
 * lives in focused_, and typing and the caret both read it through focused().
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace moto {

// --- set-up --------------------------------------------------------------------

UISystem& UISystem::Install(Engine& engine) {
  // A second call returns the system already there, so callers can install without asking first.
  if (UISystem* ui = engine.GetSystem<UISystem>()) return *ui;
  return engine.AddSystem<UISystem>(kOrder, engine);
}

// --- the frame -----------------------------------------------------------------

// Without an overlay (a headless run without a script) nothing can show
// the canvases or point at them: they are not laid out.
void UISystem::BeginFrame() {
  if (engine_.overlayWanted()) LayoutAll();
  ProcessPointers();
  FeedOnScreenControls();
  FeedTyping();
}

// Nobody looks at a headless race's overlay: it is neither laid out again
// nor drawn (the frame's layout for the pointers is BeginFrame's).
void UISystem::Render() {
  if (!engine_.overlayWanted()) return;
  LayoutAll();
  Draw(engine_.overlay());
}

void UISystem::LayoutAll() {
  const Screen& s = engine_.screen();
  for (Canvas* c : Canvases()) c->Layout(s.width, s.height);
}

// A canvas with another canvas above it is left out here, so it is not handled a second time as a
// root.
std::vector<Canvas*> UISystem::Canvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : engine_.FindObjectsOfType<Canvas>()) {
    const Transform* parent = c->transform().parent();
    if (c->enabled() && (!parent || !parent->gameObject().GetComponentInParent<Canvas>())) out.push_back(c);
  }
  // The stable sort keeps canvases of equal sortingOrder in the order they were found, so drawing
  // and hit testing settle ties alike.
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

// --- hit testing ---------------------------------------------------------------

UiHit UISystem::HitTest(const Vec2& screenPosition) const {
  UiHit hit;
  // The last graphic containing the point, in drawing order, is on top.
  for (Canvas* c : Canvases()) {
    // Canvases may differ in scale, so the point is converted anew for each one.
    const Vec2 p = c->ScreenToCanvas(screenPosition);
    for (const Ref<Graphic>& ref : c->graphics()) {
      Graphic* g = ref.get();
      // There is no early exit: a later match overwrites an earlier one, which leaves the topmost.
      if (g && g->raycastTarget && g->isActiveAndEnabled() && g->canvasRect().Contains(p)) hit.graphic = g;
    }
  }
  if (hit.graphic) {
    // Searching upwards lets a label inside a button count as the button. If the top graphic has
    // no active element, selectable stays null and nothing beneath it is tried, so a plain panel
    // blocks what it covers.
    Selectable* s = hit.graphic->GetComponentInParent<Selectable>();
    if (s && s->isActiveAndEnabled()) hit.selectable = s;
  }
  return hit;
}

// --- pointers ------------------------------------------------------------------

void UISystem::SetScriptPointer(int id, const Vec2& screenPosition, bool down) {
  // One entry per id: a down and an up set before the same BeginFrame leave just the up, and no
  // press is seen. Callers must put them in separate frames.
  scriptPointers_[id] = PointerSample{id, screenPosition, down};
}

std::vector<UISystem::PointerSample> UISystem::SamplePointers() const {
  const Input& in = engine_.input();
  std::vector<PointerSample> out;
  // A quick click (a touchpad's tap) can go down and up between two frames.
  const bool held = in.GetMouseButton(0);
  out.push_back({-1, in.mousePosition(), held, !held && in.GetMouseButtonDown(0)});
  for (const Touch& t : in.touches()) {
    // An ended touch is still passed on, as not down, so that ProcessPointers can release it as a
    // click.
    const bool down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    out.push_back({t.fingerId, t.position, down});
  }
  // A script's taps are a player's: a layer holding the input takes them too.
  if (!in.held())
    for (const auto& [id, p] : scriptPointers_) out.push_back(p);
  return out;
}

static PointerEvent EventAt(const Selectable& s, int id, const Vec2& screen) {
  PointerEvent e;
  e.pointerId = id;
  e.screenPosition = screen;
  // Without a canvas the event keeps its default canvas position; the screen position is filled in
  // either way.
  if (const Canvas* c = s.GetComponentInParent<Canvas>(true)) e.position = c->ScreenToCanvas(screen);
  return e;
}

void UISystem::ProcessPointers() {
  const std::vector<PointerSample> samples = SamplePointers();
  // Ids sampled this frame; a held id missing from it is released further down.
  std::set<int> seen;
  for (const PointerSample& p : samples) {
    seen.insert(p.id);
    auto it = held_.find(p.id);
    // Press and release happen within this one frame, so a quick click still reaches the element.
    if (p.tapped && it == held_.end()) {
      Press(p);
      Release(p.id, p.screen, true);
    } else if (p.down && it == held_.end()) {
      Press(p);
    } else if (p.down) {
      Selectable* s = it->second.target.get();
      if (s && !s->isActiveAndEnabled()) {
        Release(p.id, p.screen, false);  // its panel closed under the finger
        // Release erased the entry, so an empty one is put back. The pointer still counts as held
        // and cannot press whatever now lies under it until it is lifted.
        held_[p.id] = Held{};
      } else if (s && p.screen != it->second.screen) {
        // The last position is kept for two uses: a still pointer sends no drag, and a pointer
        // that vanishes is released there.
        it->second.screen = p.screen;
        s->OnDrag(EventAt(*s, p.id, p.screen));
      }
    } else if (it != held_.end()) {
      Release(p.id, p.screen, true);
    }
  }
  // Fingers that left the list without an end phase let go where they were.
  for (auto it = held_.begin(); it != held_.end();) {
    const int id = it->first;
    const Vec2 at = it->second.screen;
    // Stepping on before Release matters, because Release erases this entry and would leave the
    // iterator invalid. The id and position are copied for the same reason.
    ++it;
    if (!seen.count(id)) Release(id, at, false);
  }
  // A lifted scripted pointer has now been handled and is dropped; one still down stays for the
  // next frame.
  for (auto it = scriptPointers_.begin(); it != scriptPointers_.end();)
    it = it->second.down ? std::next(it) : scriptPointers_.erase(it);
}

// A press goes to the element under the pointer; a press anywhere else ends
// the edit of the focused field. A press that lands on nothing pressable is
// remembered too, so sliding onto a button later does not press it.
void UISystem::Press(const PointerSample& p) {
  const UiHit hit = HitTest(p.screen);
  InputField* field = focused();
  // Pressing the focused field itself keeps its edit going.
  if (field && hit.selectable != field) SetFocus(nullptr);
  Held h;
  h.screen = p.screen;
  if (hit.selectable && hit.selectable->interactable) {
    h.target = hit.selectable;
    // A count rather than a flag, since two fingers may hold the same element.
    hit.selectable->pressCount_++;
  }
  // Stored even with an empty target; the entry is what marks this pointer as already down.
  held_[p.id] = h;
  if (Selectable* s = h.target.get()) s->OnPointerDown(EventAt(*s, p.id, p.screen));
}

void UISystem::Release(int id, const Vec2& screen, bool click) {
  auto it = held_.find(id);
  if (it == held_.end()) return;
  // A copy of the reference, because erasing the entry destroys the one inside it.
  Ref<Selectable> target = it->second.target;
  held_.erase(it);
  Selectable* s = target.get();
  if (!s) return;
  const PointerEvent e = EventAt(*s, id, screen);
  s->OnPointerUp(e);
  s->pressCount_ = std::max(0, s->pressCount_ - 1);
  // A click needs the element to be still active after OnPointerUp and still topmost under the
  // pointer, so sliding off before lifting cancels it.
  if (click && s->isActiveAndEnabled() && HitTest(screen).selectable == s) s->OnPointerClick(e);
}

// Collects the holds afresh each frame and compares them with the names fed last time.
void UISystem::FeedOnScreenControls() {
  std::map<std::string, float> axes;
  std::map<std::string, bool> buttons;
  for (OnScreenControl* c : engine_.FindObjectsOfType<OnScreenControl>())
    if (c->isActiveAndEnabled()) c->Contribute(axes, buttons);
  Input& in = engine_.input();
  // A name fed last frame but absent now is set back to rest; otherwise a control that was hidden
  // while held would leave its axis or button stuck.
  for (const std::string& a : fedAxes_)
    if (!axes.count(a)) in.SetAxis(a, "onscreen", 0.0f);
  for (const std::string& b : fedButtons_)
    if (!buttons.count(b)) in.SetButton(b, "onscreen", false);
  fedAxes_.clear();
  fedButtons_.clear();
  for (const auto& [a, v] : axes) {
    in.SetAxis(a, "onscreen", std::clamp(v, -1.0f, 1.0f));
    fedAxes_.insert(a);
  }
  for (const auto& [b, down] : buttons) {
    in.SetButton(b, "onscreen", down);
    fedButtons_.insert(b);
  }
}

void UISystem::FeedTyping() {
  InputField* f = focused();
  if (!f) return;
  // A field hidden during its edit loses focus instead of taking keys unseen.
  if (!f->isActiveAndEnabled()) {
    SetFocus(nullptr);
    return;
  }
  f->ProcessTyping(engine_.input());
}

void UISystem::SetFocus(InputField* field) {
  InputField* current = focused();
  if (current == field) return;
  // The reference moves before EndEdit runs, so code called from there no longer finds the old
  // field through focused().
  focused_ = field;
  if (current) current->EndEdit();
  if (field) field->Focus();
}

InputField* UISystem::focused() const {
  InputField* f = focused_.get();
  // The field's own state decides: one that has ended its edit counts as unfocused without a
  // SetFocus call.
  return f && f->isFocused() ? f : nullptr;
}

// --- drawing -------------------------------------------------------------------

namespace {

struct DrawPass {
  UiDrawContext& context;
  const InputField* focusedField;
  // True in the first half of each second: at 12.3 the caret shows, at 12.7 it does not.
  bool caretOn;

  void Caret(const Text& text) const {
    const float px = text.PixelSize(context.canvas);
    Vec2 min, max;
    CanvasRectToScreen(context.canvas, text.canvasRect(), min, max);
    // The caret position counts letters, not bytes, so the text is decoded before it is cut.
    const std::u32string letters = DecodeUtf8(text.text);
    const std::size_t caret =
        std::min<std::size_t>(static_cast<std::size_t>(focusedField->caretPosition()), letters.size());
    const ShapedText& whole = text.Shape(context.fonts, px, text.wrap ? std::max(1.0f, max.x - min.x) : 0.0f);
    if (whole.lines.empty()) return;
    // The letters before the caret are shaped on their own, and their width is the caret's
    // distance from the line's start.
    const float before =
        ShapeText(context.fonts, EncodeUtf8(letters.substr(0, caret)), ShapeSettings{px}).width();
    ShapedText probe = whole;
    // An empty text gets a first line of width 0, so alignment places the caret as if nothing were
    // written.
    if (text.text.empty()) probe.lines[0].width = 0.0f;
    const Vec2 origin = text.LineOrigin(probe, 0, min, max);
    const float x = std::round(origin.x + before);
    // At 40 pixels this gives 2.4, rounded to 2; small sizes still get one pixel.
    const float width = std::max(1.0f, std::round(px * 0.06f));
    const Vec2 white = context.atlas.whiteUv();
    context.list.AddQuad(Vec2(x, origin.y - whole.ascender),
                         Vec2(x + width, origin.y - whole.ascender + px * 1.1f), white, white,
                         text.drawColor(), context.atlas.image());
  }

  void Graphics(const Canvas& canvas) const {
    for (const Ref<Graphic>& ref : canvas.graphics()) {
      const Graphic* g = ref.get();
      if (!g || !g->enabled() || g->destroyPending()) continue;
      g->Draw(context);
      // Drawn straight after its own text, so graphics later in the order cover the caret too.
      if (caretOn && focusedField && focusedField->textComponent.get() == g)
        if (auto* t = dynamic_cast<const Text*>(g)) Caret(*t);
    }
  }
};

}  // namespace

void UISystem::Draw(OverlayDrawList& list) {
  // Tints and field texts are brought up to date before any graphic is drawn, since drawing reads
  // them.
  for (Selectable* s : engine_.FindObjectsOfType<Selectable>()) s->ApplyTint();
  for (InputField* f : engine_.FindObjectsOfType<InputField>()) f->RefreshDisplay();
  atlas_.BeginFrame();
  const FontLibrary& fonts = FontLibrary::Shared();
  // The caret blinks twice a second in real time.
  const bool caretOn = std::fmod(engine_.time().unscaledTime, 1.0) < 0.5;
  for (Canvas* c : Canvases()) {
    UiDrawContext context{list, *c, atlas_, fonts};
    DrawPass{context, focused(), caretOn}.Graphics(*c);
  }
  atlas_.EndFrame();
}

void UISystem::DrawTextLine(OverlayDrawList& list, std::string_view text, const Vec2& center,
                            float lineHeight, const Color& color) {
  const FontLibrary& fonts = FontLibrary::Shared();
  // Written as a negation so that a NaN height is turned away as well.
  if (text.empty() || fonts.faceCount() == 0 || !(lineHeight > 0.0f)) return;
  // The font's line height is a ratio to its size: with 1.25, a 50 pixel line gives a size of 40.
  const float px = std::max(1.0f, std::round(lineHeight / fonts.lineHeight()));
  const ShapedText shaped = ShapeText(fonts, text, ShapeSettings{px});
  const float top = center.y - shaped.height() * 0.5f;
  for (std::size_t i = 0; i < shaped.lines.size(); ++i) {
    const ShapedLine& line = shaped.lines[i];
    // Origins are rounded to whole pixels, as the glyph images are made for a whole pixel size.
    const Vec2 origin(std::round(center.x - line.width * 0.5f),
                      std::round(top + shaped.ascender + shaped.lineHeight * static_cast<float>(i)));
    for (const ShapedGlyph& g : line.glyphs) {
      const AtlasGlyph& a = atlas_.Get(fonts, g.font, g.glyph, static_cast<int>(px));
      // Glyphs without a picture, such as a space, add no quad; their advance is already in the
      // shaped positions.
      if (!a.valid || a.size.x <= 0.0f) continue;
      const Vec2 at = origin + Vec2(std::round(g.x), std::round(g.y)) + a.offset;
      list.AddQuad(at, at + a.size, a.uvMin, a.uvMax, color, atlas_.image());
    }
  }
  atlas_.EndFrame();  // glyphs new this frame reach the renderer now
}

}  // namespace moto
