// The race screen's and the menus' controls at the shapes of phones and
// tablets: each one whole on screen, not under another control, reached by
// a finger at its centre, and big enough for a thumb.
//
// Size: 48 dp is the smallest target a thumb hits reliably (about 9 mm). The
// window's height stands for 360 dp, the short side of the smallest common
// phones held sideways (a 6.1" phone at 2340 x 1080 and 420 dpi is 411 dp
// across and so gets more), whatever the shape; a 4:3 or 16:10 window
// therefore counts as a small tablet at a phone's density, the hardest case.
// A control's shorter side must reach 48 / 360 of the window's height.

#include "common/ObjectNames.h"
#include "menu/MenuFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"
#include "progress/PrefKeys.h"
#include "race/crashFail.h"
#include "race/oynamaEkranYonetim.h"

namespace moto::test {
namespace {

constexpr float kShortSideDp = 360.0f;
constexpr float kThumbDp = 48.0f;

struct Shape {
  const char* name;
  int width, height;  // pixels
};
// clang-format off
constexpr Shape kShapes[] = {
    {"19.5:9", 2340, 1080},  // most phones since 2019
    {"20:9",   2400, 1080},  // the longer phones
    {"16:9",   1920, 1080},  // older phones, desktops
    {"4:3",    1440, 1080},  // tablets
    {"16:10",  1728, 1080},  // wide tablets
};
// clang-format on

std::string PathOf(const GameObject& go) {
  std::string path = go.name();
  for (const Transform* t = go.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

struct Control {
  std::string path;
  Selectable* selectable;
  Vec2 min, max;  // screen pixels, y down
};

// Every control a finger could press now: active, interactable, on a canvas,
// under `root` (a path prefix).
std::vector<Control> ControlsUnder(Engine& e, const std::string& root) {
  std::vector<Control> out;
  for (Selectable* s : e.FindObjectsOfType<Selectable>()) {
    const std::string path = PathOf(s->gameObject());
    const Canvas* canvas = s->GetComponentInParent<Canvas>();
    if (!s->isActiveAndEnabled() || !s->interactable || !canvas || path.rfind(root, 0) != 0) continue;
    const RectTransform* rt = s->GetComponent<RectTransform>();
    const UiRect r = s->graphic() ? s->graphic()->canvasRect() : rt ? rt->canvasRect() : UiRect{};
    const Vec2 a = canvas->CanvasToScreen(r.min), b = canvas->CanvasToScreen(r.max);
    out.push_back({path, s, glm::min(a, b), glm::max(a, b)});
  }
  return out;
}

bool IsWithin(const std::string& inner, const std::string& outer) { return inner.rfind(outer + "/", 0) == 0; }

// One line per fault: cut off, too small, covered, overlapping.
std::vector<std::string> Faults(Engine& e, const Shape& shape, const std::string& root) {
  e.screen().width = shape.width;
  e.screen().height = shape.height;
  UISystem& ui = UISystem::Install(e);
  ui.LayoutAll();
  const std::vector<Control> controls = ControlsUnder(e, root);
  std::vector<std::string> faults;
  auto say = [&](const Control& c, const std::string& what) {
    faults.push_back(Str(shape.name, " ", c.path, ": ", what));
  };
  for (const Control& c : controls) {
    const Vec2 size = c.max - c.min;
    if (c.min.x < 0 || c.min.y < 0 || c.max.x > float(shape.width) || c.max.y > float(shape.height))
      say(c, Str("cut off at (", c.min.x, ", ", c.min.y, ")-(", c.max.x, ", ", c.max.y, ")"));
    const float dp = std::min(size.x, size.y) * kShortSideDp / static_cast<float>(shape.height);
    if (dp < kThumbDp) say(c, Str("too small: ", dp, " dp"));
    const UiHit hit = ui.HitTest((c.min + c.max) * 0.5f);
    if (hit.selectable != c.selectable)
      say(c, "not reached at its centre: " + (hit.graphic ? PathOf(hit.graphic->gameObject()) : "nothing"));
    for (const Control& d : controls) {
      if (&d <= &c || IsWithin(d.path, c.path) || IsWithin(c.path, d.path)) continue;
      const Vec2 lo = glm::max(c.min, d.min), hi = glm::min(c.max, d.max);
      if (lo.x < hi.x && lo.y < hi.y) say(c, "overlaps " + d.path);
    }
  }
  return faults;
}

// Whatever the race screen shows (icons, texts, panels) stays whole on screen.
std::vector<std::string> CutOff(Engine& e, const Shape& shape) {
  e.screen().width = shape.width;
  e.screen().height = shape.height;
  UISystem::Install(e).LayoutAll();
  std::vector<std::string> faults;
  for (Graphic* g : e.FindObjectsOfType<Graphic>()) {
    const Canvas* canvas = g->GetComponentInParent<Canvas>();
    if (!g->isActiveAndEnabled() || !canvas) continue;
    const Vec2 a = canvas->CanvasToScreen(g->canvasRect().min),
               b = canvas->CanvasToScreen(g->canvasRect().max);
    const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    if (lo.x < -0.5f || lo.y < -0.5f || hi.x > shape.width + 0.5f || hi.y > shape.height + 0.5f)
      faults.push_back(Str(shape.name, " ", PathOf(g->gameObject()), " cut off at (", lo.x, ", ", lo.y, ")-(",
                           hi.x, ", ", hi.y, ")"));
  }
  return faults;
}

std::string Lines(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += s + "\n";
  return out;
}

class PhoneShapes : public MenuFixture {};

// Buttons, tilt and joystick: the controls each scheme shows, with the
// pause, restart and camera buttons, and the pause panel over the race.
TEST_F(PhoneShapes, RaceControlsFitEveryShape) {
  Boot();
  for (int scheme : {0, 1, 2}) {
    SCOPED_TRACE(Str("control scheme ", scheme));
    engine->prefs().SetInt(prefkeys::kKontrol, scheme);
    engine->scenes().LoadScene("lvl1");
    Frames(3);
    const std::size_t shown = ControlsUnder(*engine, "Canvas").size();
    EXPECT_EQ(shown, scheme == 0   ? 7u
                     : scheme == 1 ? 4u
                                   : 4u);  // the scheme's pads or stick, and three buttons
    for (const Shape& shape : kShapes) {
      EXPECT_EQ(Lines(Faults(*engine, shape, "Canvas")), "");
      EXPECT_EQ(Lines(CutOff(*engine, shape)), "");
    }
    if (scheme != 0) continue;
    ASSERT_EQ(Script("tap Canvas/pauseBtn\nexpect-active Canvas/pausePnl true\n"), "");
    for (const Shape& shape : kShapes) EXPECT_EQ(Lines(Faults(*engine, shape, "Canvas/pausePnl")), "");
  }
}

// The result card (WATCH, the coins offer and the three buttons) and the
// race-lost card, each over the race it ends.
TEST_F(PhoneShapes, RaceCardsFitEveryShape) {
  Boot();
  for (bool lost : {false, true}) {
    SCOPED_TRACE(lost ? "race lost" : "finished");
    engine->scenes().LoadScene("lvl1");
    Frames(3);
    if (lost)
      engine->Find(objectnames::kFailPanel)->GetComponent<crashFail>()->isFail = true;
    else
      engine->Find(objectnames::kGenelOyunScript)->GetComponent<oynamaEkranYonetim>()->isFinish = true;
    Frames(2);
    const std::string root = lost ? "Canvas/FailPanel/failsub" : "Canvas/finishPanel";
    EXPECT_EQ(ControlsUnder(*engine, root).size(), lost ? 3u : 5u);
    for (const Shape& shape : kShapes) EXPECT_EQ(Lines(Faults(*engine, shape, root)), "");
  }
}

// Each menu page as the player opens it, and the controls it shows.
struct Page {
  const char* name;
  std::string open;  // the script that opens it from the main menu
  const char* show;  // shown as the online services would (a player without an account): or ""
  const char* root;  // the controls checked
  std::size_t controls;
};
// The way to the controls page: through the settings page.
const std::string kControls =
    "tap Canvas/optionsButton\nwait 60\ntap Canvas/settingsPanel/card/controlsSet/controlsPageButton\nwait "
    "5\n";
// clang-format off
const Page kPages[] = {
    // The Profile button, the four big buttons, free ride, multiplayer, exit
    // and the seven link buttons (shown here whatever the build's links).
    {"main menu", "", "", "Canvas", 15},
    // Back, the ten levels and the page arrow; the register prompt.
    {"career", "tap Canvas/singleRaceButton\nwait 60\n", "registerPrompt", "Canvas/careerPanel", 13},
    // ... with a level's panel open: its start button beside the grid.
    {"career level", "tap Canvas/singleRaceButton\nwait 60\ntap Canvas/careerPanel/card/levelPage1/level1\nwait 5\n",
     "registerPrompt", "Canvas/careerPanel", 14},
    // Back, 3 + 2 + 2 + 4 choices, the slider, the language and the controls page.
    {"settings", "tap Canvas/optionsButton\nwait 60\n", "", "Canvas/settingsPanel", 15},
    // Back, the rider and bike tabs, each side's arrow (the first entry's
    // left arrow hides); with bike 1 browsed (not owned), its Buy and the
    // way to the shop.
    {"garage", "tap Canvas/garageButton\nwait 90\ntap Canvas/garagePanel/motorSecMenu/sagOkMtrBtn\nwait 2\n",
     "getCoins", "Canvas/garagePanel", 8},
    // Back and the shop's video offer.
    {"shop", "tap Canvas/shopButton\nwait 60\n", "", "Canvas/shopPanel", 2},
    // Back, the four levels and, with one picked, its Race button.
    {"free ride", "tap Canvas/freerideButton\nwait 5\ntap Canvas/freeRidePanel/card/freeRideLvl1Button\nwait 5\n", "",
     "Canvas/freeRidePanel", 6},
    // Back, quick race and tournament.
    {"multiplayer", "tap Canvas/multiplayerButton\nwait 5\n", "", "Canvas/multiplayerPanel", 3},
    // Back, the four seats' Ready, Reset and the track's picture.
    {"quick race", "tap Canvas/multiplayerButton\nwait 5\ntap Canvas/multiplayerPanel/card/mltpQuickRace\nwait 5\n",
     "", "Canvas/quickRacePanel", 7},
    // Back alone: the cups open later.
    {"tournament", "tap Canvas/multiplayerButton\nwait 5\ntap Canvas/multiplayerPanel/card/mltpTournament\nwait 5\n",
     "", "Canvas/tournamentPanel", 1},
    // The controls page's race keys: back, the four tabs, the seven
    // actions' key and controller buttons and the reset.
    {"controls: race keys", kControls, "", "Canvas/controlsPanel", 20},
    // ... the menus' six actions and the reset.
    {"controls: menu keys", kControls + "tap Canvas/controlsPanel/card/menusTabButton\nwait 2\n", "",
     "Canvas/controlsPanel", 18},
    // ... two steppers and the trigger's two ways, the tilt's stepper and Calibrate.
    {"controls: controller and tilt", kControls + "tap Canvas/controlsPanel/card/devicesTabButton\nwait 2\n", "",
     "Canvas/controlsPanel", 14},
    // ... window, vertical sync, the frame-rate cap, the render scale and the counter.
    {"controls: display", kControls + "tap Canvas/controlsPanel/card/displayTabButton\nwait 2\n", "",
     "Canvas/controlsPanel", 16},
    // The prompt a key button opens: its Cancel.
    {"controls: press a key", kControls + "tap Canvas/controlsPanel/card/raceTab/left/throttleKey\nwait 2\n", "",
     "Canvas/controlsPrompt", 1},
    // The swap question: Swap and Keep.
    {"controls: swap", kControls, "controlsSwap", "Canvas/controlsSwap", 2},
    // Quit and stay.
    {"exit question", "key escape\nwait 5\n", "", "Canvas/exitQuestion", 2},
    // The two fields and three buttons.
    {"registration", "", "registerCanvas", "Canvas/registerCanvas", 5},
};
// clang-format on

TEST_F(PhoneShapes, MenuPagesFitEveryShape) {
  for (const Page& page : kPages) {
    SCOPED_TRACE(page.name);
    NewEngine();
    Boot();
    // Every link button, whatever addresses this build carries.
    if (GameObject* links = engine->Find(objectnames::kSosyalMenu))
      for (Transform* link : links->transform().children()) link->gameObject().SetActive(true);
    ASSERT_EQ(Script(page.open), "");
    if (*page.show) engine->FindIncludingInactive(page.show)->SetActive(true);
    EXPECT_EQ(ControlsUnder(*engine, page.root).size(), page.controls);
    for (const Shape& shape : kShapes) EXPECT_EQ(Lines(Faults(*engine, shape, page.root)), "");
  }
}

// The ghost card over the level's board: its two rows of buttons.
TEST_F(PhoneShapes, GhostCardFitsEveryShape) {
  Boot();
  ASSERT_EQ(
      Script("tap Canvas/singleRaceButton\nwait 60\ntap Canvas/careerPanel/card/levelPage1/level1\nwait 5\n"),
      "");
  GameObject* card = engine->FindIncludingInactive("ghostCard");
  ASSERT_TRUE(card);
  card->SetActive(true);
  for (const char* traced : {"raceGhost", "watchGhost"})  // once a ghost is ready
    card->transform().Find(traced)->gameObject().SetActive(true);
  const std::string root = "Canvas/careerPanel/card/levelInfo/ghostCard";
  EXPECT_EQ(ControlsUnder(*engine, root).size(), 5u);
  for (const Shape& shape : kShapes) EXPECT_EQ(Lines(Faults(*engine, shape, root)), "");
}

}  // namespace
}  // namespace moto::test
