// Race screen layout. Positions are reference-canvas units (1920 x 1080, y
// up); the result card keeps every control inside it from 4:3 to 20:9.
#include "scenes/RaceScreen.h"

#include <string>

#include "common/Layers.h"
#include "common/ObjectNames.h"
#include "effects/flicker.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "race/ResultPanelShow.h"
#include "race/RunPlot.h"
#include "race/RunTap.h"
#include "race/crashFail.h"
#include "race/finishPanel.h"
#include "scenes/UiIcons.h"

namespace moto {

namespace {

const Color kPanelColor{0.06f, 0.07f, 0.10f, 0.86f};
const Color kAccent{1.0f, 0.45f, 0.05f, 1.0f};
const Color kGold{1.0f, 0.80f, 0.12f, 1.0f};
const Color kDim{0.72f, 0.75f, 0.80f, 1.0f};
const Color kEmptyStar{1.0f, 1.0f, 1.0f, 0.16f};
// The race canvas blends the width and height scales, so a canvas unit is
// smallest against the screen at 4:3 (1663 x 1247 units): 48 dp of a 360 dp
// short side is 166 units there, and this much everywhere else too.
constexpr float kRaceThumb = 170.0f;

RectTransform& Place(GameObject& o, const Vec2& anchor, const Vec2& position, const Vec2& size) {
  RectTransform& r = o.AddComponent<RectTransform>();
  r.SetAnchors(anchor);
  r.pivot = anchor;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return r;
}

// The element's centre sits where its anchored position puts the pivot.
template <class T>
T& Centred(T& element) {
  element.gameObject().template GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  return element;
}
GameObject& Centred(GameObject& o) {
  o.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  return o;
}

GameObject& Panel(Engine& e, const char* name, Transform& parent, const Vec2& anchor, const Vec2& position,
                  const Vec2& size, const Color& color) {
  GameObject& o = e.CreateObject(name, &parent);
  o.SetLayer(kUiLayer);
  Place(o, anchor, position, size);
  o.AddComponent<Image>().color = color;
  return o;
}

GameObject& Icon(Engine& e, const char* name, Transform& parent, const Vec2& position, float size,
                 UiIcon icon, const Color& color) {
  GameObject& o = Panel(e, name, parent, {0.5f, 0.5f}, position, {size, size}, color);
  Image& image = *o.GetComponent<Image>();
  // Drawn only: a ride nobody watches (the server's check, a headless race)
  // skips rasterising the icons, a fifth of the first load in a process.
  if (e.overlayWanted()) image.texture = IconImage(icon);
  image.raycastTarget = false;
  return o;
}

Text& Label(Engine& e, const char* name, Transform& parent, const Vec2& anchor, const Vec2& position,
            const Vec2& size, const std::string& text, int fontSize, const Color& color = {1, 1, 1, 1}) {
  GameObject& o = e.CreateObject(name, &parent);
  o.SetLayer(kUiLayer);
  Place(o, anchor, position, size);
  Text& t = o.AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

GameObject& ButtonFor(Engine& e, const char* name, Transform& parent, const Vec2& anchor,
                      const Vec2& position, const Vec2& size, const std::string& caption, Behaviour& target,
                      const char* operation, int fontSize = 44) {
  GameObject& o = Panel(e, name, parent, anchor, position, size, kAccent);
  o.AddComponent<Button>().onClick.AddListener(target, operation);
  Label(e, "caption", o.transform(), {0.5f, 0.5f}, {0, 0}, size, caption, fontSize);
  return o;
}

GameObject& ControlButton(Engine& e, const char* name, Transform& parent, const Vec2& position,
                          const char* axis, float value, const char* symbol) {
  GameObject& o = Panel(e, name, parent, {0.5f, 0.5f}, position, {190, 190}, {1, 1, 1, 0.28f});
  OnScreenButton& b = o.AddComponent<OnScreenButton>();
  b.axis = axis;
  b.axisValue = value;
  Label(e, "symbol", o.transform(), {0.5f, 0.5f}, {0, 0}, {190, 190}, symbol, 90);
  return o;
}

// --- the result card ------------------------------------------------------------
//
//   [2nd]                 FINISH
//              *     *     *     *     *
//   Watch a video: coins x2                    TIME
//   (coin) 250          [ x2 COINS ]        01:23:45
//                                          BEST 01:20:00
//      [ MENU ]          [ REPLAY ]          [ NEXT ]
//
// The four elements finishPanel places keep its anchored positions; their
// anchors (the card's centre, lower-left corner or right edge) put them
// inside the card: "replay_btn" (746, 95) from the lower-left corner is the
// bottom row's middle, "kazanilanCoin" (-446, -23) from the centre the
// coins, "rewardedAdsTxt" (315, 492) from the lower-left corner the line
// above them, "rewardedAdsBtn" (-743, -57) from the right edge's middle
// the button beside them.

void AddResultStars(Engine& e, Transform& card, RaceScreen& s) {
  for (std::size_t i = 0; i < 5; ++i) {
    const Vec2 at{-300.0f + 150.0f * float(i), 190.0f};
    s.emptyStars[i] = &Icon(e, "bosStar", card, at, 130.0f, UiIcon::Star, kEmptyStar);
    s.stars[i] = &Icon(e, "star", card, at, 130.0f, UiIcon::Star, kGold);
    s.stars[i]->SetActive(false);
  }
}

void AddResultCoins(Engine& e, Transform& card, RaceScreen& s, Behaviour& screen) {
  Icon(e, "coinIcon", card, {-600, -23}, 84.0f, UiIcon::Coin, kGold);
  s.resultCoins = &Label(e, "kazanilanCoin", card, {0.5f, 0.5f}, {-446, -23}, {200, 90}, "0", 72, kGold);
  s.rewardedText = &Centred(Label(e, "rewardedAdsTxt", card, {0.0f, 0.0f}, {315, 492}, {540, 70},
                                  "Watch a video: coins x2", 36, kDim))
                        .gameObject();
  s.rewardedButton = &Centred(ButtonFor(e, "rewardedAdsBtn", card, {1.0f, 0.5f}, {-743, -57},
                                        {340, kRaceThumb}, "▶ x2 COINS", screen, "openRewardedAds", 40));
}

void AddResultTimes(Engine& e, Transform& card, RaceScreen& s) {
  Label(e, "timeCaption", card, {0.5f, 0.5f}, {470, 70}, {440, 50}, "TIME", 34, kDim);
  s.resultTime = &Label(e, "oyuncuZaman", card, {0.5f, 0.5f}, {470, 5}, {440, 96}, "00:00:00", 80);
  s.resultBest = &Label(e, "bestTime", card, {0.5f, 0.5f}, {470, -70}, {440, 56}, "", 38, kDim);
}

// The finishing place, 1st to 4th, in a badge at the card's top-left corner.
void AddResultPlace(Engine& e, Transform& card, RaceScreen& s) {
  s.resultPlaceBadge = &Panel(e, "placeBadge", card, {0.0f, 1.0f}, {40, -36}, {220, 110}, kAccent);
  s.resultPlace =
      &Label(e, "placeTxt", s.resultPlaceBadge->transform(), {0.5f, 0.5f}, {0, 0}, {220, 110}, "", 72);
}

// NEXT asks the race screen for the next career level; in a free ride it is
// the pause menu's next free ride.
void AddResultButtons(Engine& e, Transform& card, Behaviour& screen, Behaviour& pause, bool freeRide) {
  const Vec2 size{340, kRaceThumb};
  Centred(
      ButtonFor(e, "menu_btn", card, {0.5f, 0.0f}, {-460, 95}, size, "MENU", pause, "levelToSingleRaceMenu"));
  Centred(ButtonFor(e, "replay_btn", card, {0.0f, 0.0f}, {746, 95}, size, "REPLAY", pause,
                    "levelSonuReplayLevel"));
  Centred(ButtonFor(e, "next_btn", card, {0.5f, 0.0f}, {460, 95}, size, "NEXT", freeRide ? pause : screen,
                    freeRide ? "nextFreeRide" : "openNextLevel"));
}

}  // namespace

void AddResultPanel(Engine& e, Transform& canvas, RaceScreen& s, Behaviour& screen, Behaviour& pause,
                    bool freeRide) {
  s.resultShade = &RaceCover(e, "finishShade", canvas, {0.0f, 0.0f, 0.0f, 0.45f});
  s.resultShade->SetActive(false);
  // At the left edge: the finish camera frames the bike in the room right of it.
  s.result = &Panel(e, "finishPanel", canvas, {0.0f, 0.5f}, {30, 0}, {kResultCardWidth, kResultCardHeight},
                    kPanelColor);
  Transform& card = s.result->transform();
  Label(e, "title", card, {0.5f, 1.0f}, {0, -26}, {700, 110}, "FINISH", 96, kAccent);
  AddResultPlace(e, card, s);
  AddResultStars(e, card, s);
  AddResultCoins(e, card, s, screen);
  AddResultTimes(e, card, s);
  AddResultButtons(e, card, screen, pause, freeRide);
  s.result->AddComponent<finishPanel>();
  ResultPanelShow& show = s.result->AddComponent<ResultPanelShow>();
  for (std::size_t i = 0; i < 5; ++i) show.stars[i] = s.stars[i];
}

Text& RaceLabel(Engine& e, const char* name, Transform& parent, const Vec2& anchor, const Vec2& position,
                const Vec2& size, const std::string& text, int fontSize) {
  return Label(e, name, parent, anchor, position, size, text, fontSize, kAccent);
}

GameObject& RaceCover(Engine& e, const char* name, Transform& parent, const Color& color) {
  GameObject& o = e.CreateObject(name, &parent);
  o.SetLayer(kUiLayer);
  o.AddComponent<RectTransform>().Stretch();
  o.AddComponent<Image>().color = color;
  return o;
}

// The race's on-screen controls in the places the race screen manager
// expects them: throttle and brake at the right ("Down" is the brake),
// steering at the left, the joystick for scheme 2.
// The pedals sit in a corner of the 1920 x 1080 reference size anchored
// bottom right, so on a narrow 4:3 screen they keep their distance from the
// right edge instead of running off it. Buttons are at least 170 units (48 dp
// on the smallest phone at every shape).
void AddControls(Engine& e, Transform& canvas, RaceScreen& s) {
  GameObject& corner = e.CreateObject("pedalCorner", &canvas);
  corner.SetLayer(kUiLayer);
  Place(corner, {1.0f, 0.0f}, {0, 0}, {1920, 1080});
  s.pedals = &e.CreateObject(objectnames::kGazFren, &corner.transform());
  s.pedals->SetLayer(kUiLayer);
  Place(*s.pedals, {0.0f, 0.0f}, {1550, 280}, {400, 240}).pivot = {0.5f, 0.5f};
  ControlButton(e, "Up", s.pedals->transform(), {100, 0}, "Vertical", 1.0f, "▲");
  ControlButton(e, objectnames::kDown, s.pedals->transform(), {-110, 0}, "Vertical", -1.0f, "▼");
  s.steering = &e.CreateObject(objectnames::kSolSag, &canvas);
  s.steering->SetLayer(kUiLayer);
  // 390: the left arrow, 1.69 times as wide, ends 40 units from the edge.
  Place(*s.steering, {0.0f, 0.0f}, {390, 200}, {420, 200}).pivot = {0.5f, 0.5f};
  ControlButton(e, "sol_ok", s.steering->transform(), {-110, 0}, "Horizontal", -1.0f, "◀");
  ControlButton(e, "sag_ok", s.steering->transform(), {110, 0}, "Horizontal", 1.0f, "▶");
  s.joystick = &Panel(e, objectnames::kJoys, canvas, {0.0f, 0.0f}, {300, 260}, {300, 300}, {1, 1, 1, 0.2f});
  OnScreenJoystick& stick = s.joystick->AddComponent<OnScreenJoystick>();
  GameObject& handle =
      Panel(e, "handle", s.joystick->transform(), {0.5f, 0.5f}, {0, 0}, {120, 120}, {1, 1, 1, 0.5f});
  stick.handle = handle.GetComponent<RectTransform>();
  // Beside the pause button, clear of the speed-and-time panel at 4:3; the
  // restart below the pause button.
  GameObject& restart =
      Panel(e, "restartBtn", canvas, {1.0f, 1.0f}, {-40, -230}, {170, 170}, {1, 1, 1, 0.25f});
  restart.AddComponent<OnScreenButton>().button = "Fire1";
  Label(e, "symbol", restart.transform(), {0.5f, 0.5f}, {0, 0}, {170, 170}, "↺", 80);
  GameObject& camera = Panel(e, "cameraBtn", canvas, {1.0f, 1.0f}, {-230, -40}, {170, 170}, {1, 1, 1, 0.25f});
  camera.AddComponent<OnScreenButton>().button = "Jump";
  s.camText = &Label(e, "camText", camera.transform(), {0.5f, 0.5f}, {0, 0}, {170, 170}, "1", 70);
  for (GameObject* o : {s.pedals, s.steering, s.joystick, &restart, &camera}) s.raceControls.push_back(o);
  for (GameObject* o : {s.pedals, s.steering, s.joystick, &restart}) s.rideControls.push_back(o);
}

// Watching a run: a strip along the bottom edge, clear of the camera and
// pause buttons at the top right; buttons 170 high like the race's own.
void AddWatchBar(Engine& e, Transform& canvas, RaceScreen& s, Behaviour& watch) {
  s.watchBar = &Panel(e, "watchBar", canvas, {0.5f, 0.0f}, {0, 30}, {1500, 200}, kPanelColor);
  Transform& bar = s.watchBar->transform();
  Label(e, "replayBanner", bar, {0.0f, 0.5f}, {30, 25}, {300, 90}, "REPLAY", 64, kAccent);
  GameObject& pause =
      ButtonFor(e, "watchPauseBtn", bar, {0.0f, 0.5f}, {340, 0}, {170, 170}, "", watch, "TogglePause");
  s.watchPauseText = pause.GetComponentInChildren<Text>();
  if (s.watchPauseText) {
    s.watchPauseText->text = "II";
    s.watchPauseText->fontSize = 70;
  }
  static const char* const kCaptions[] = {"0.25x", "0.5x", "1x", "2x", "4x"};
  static const char* const kOperations[] = {"Speed0", "Speed1", "Speed2", "Speed3", "Speed4"};
  for (int i = 0; i < 5; ++i)
    ButtonFor(e, "watchSpeedBtn", bar, {0.0f, 0.5f}, {540.0f + 180.0f * static_cast<float>(i), 0}, {170, 170},
              kCaptions[i], watch, kOperations[i], 48);
  s.watchSpeedText = &Label(e, "watchSpeed", bar, {0.0f, 0.5f}, {30, -50}, {300, 60}, "1x", 44, kDim);
  // Just above the strip: where the run is; pressed or dragged, where to go.
  // A thumb-high strip takes the presses; the groove drawn in its middle is thinner.
  GameObject& track = Panel(e, "watchSeek", bar, {0.5f, 1.0f}, {0, 10}, {1440, kRaceThumb}, {1, 1, 1, 0.0f});
  track.GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
  Slider& seek = track.AddComponent<Slider>();
  GameObject& groove = e.CreateObject("groove", &track.transform());
  groove.SetLayer(kUiLayer);
  RectTransform& grooveRect = groove.AddComponent<RectTransform>();
  grooveRect.anchorMin = {0.0f, 0.5f};
  grooveRect.anchorMax = {1.0f, 0.5f};
  grooveRect.sizeDelta = {0.0f, 44.0f};
  Image& grooveImage = groove.AddComponent<Image>();
  grooveImage.color = {1, 1, 1, 0.22f};
  grooveImage.raycastTarget = false;
  GameObject& fill = Panel(e, "fill", groove.transform(), {0.0f, 0.0f}, {0, 0}, {0, 0}, kAccent);
  fill.GetComponent<Image>()->raycastTarget = false;
  seek.fillRect = fill.GetComponent<RectTransform>();
  GameObject& handle =
      Panel(e, "handle", track.transform(), {0.5f, 0.5f}, {0, 0}, {30, 76.0f - kRaceThumb}, {1, 1, 1, 1});
  handle.GetComponent<Image>()->raycastTarget = false;
  seek.handleRect = handle.GetComponent<RectTransform>();
  seek.onValueChanged.AddListener(watch, "SeekFromSlider");
  s.watchSeek = &seek;
  s.watchBar->SetActive(false);
}

// WATCH at the result card's top right: the run just ended, ridden again.
void AddWatchButton(Engine& e, RaceScreen& s, Behaviour& watch) {
  if (!s.result) return;
  s.watchButton = &ButtonFor(e, "watch_btn", s.result->transform(), {1.0f, 1.0f}, {-40, -30},
                             {280, kRaceThumb}, "WATCH", watch, "WatchLastRun");
}

// Between the coins-and-time row and the buttons, across the card: the
// gap to the best at the left, the speed plot of this run over the best's.
void AddRunPlot(Engine& e, Transform& canvas, RaceScreen& s, RunTap& run) {
  if (!s.result) return;
  GameObject& strip = e.CreateObject("runPlot", &s.result->transform());
  strip.SetLayer(kUiLayer);
  Place(strip, {0.5f, 0.5f}, {0, -201}, {1100, 110}).pivot = {0.5f, 0.5f};
  Text& gap = Label(e, "runGap", strip.transform(), {0.0f, 0.5f}, {0, 12}, {220, 70}, "", 56);
  Text& caption =
      Label(e, "runGapCaption", strip.transform(), {0.0f, 0.0f}, {0, 0}, {220, 34}, "vs best", 26, kDim);
  GameObject& plot = e.CreateObject("runPlotLines", &strip.transform());
  plot.SetLayer(kUiLayer);
  Place(plot, {1.0f, 0.5f}, {0, 0}, {860, 110});
  RunPlotView& view = plot.AddComponent<RunPlotView>();
  Label(e, "runPlotKey", plot.transform(), {0.0f, 1.0f}, {10, -2}, {400, 30}, "speed: this run / best", 22,
        kDim)
      .alignment = TextAlign::UpperLeft;
  // Outside the card, so it sees the race begin (the best then is the one to beat).
  GameObject& host = e.CreateObject("runPlotPanel", &canvas);
  RunPlotPanel& panel = host.AddComponent<RunPlotPanel>();
  panel.tap = &run;
  panel.view = &view;
  panel.gapText = &gap;
  panel.gapCaption = &caption.gameObject();
}

void AddPausePanel(Engine& e, Transform& canvas, RaceScreen& s, Behaviour& pause) {
  s.raceControls.push_back(
      &ButtonFor(e, "pauseBtn", canvas, {1.0f, 1.0f}, {-40, -40}, {170, 170}, "II", pause, "Pausebutton"));
  // Buttons 170 high (48 dp on the smallest phone at every shape), 20 apart.
  // The paused race dims behind the card, and its controls take no press;
  // the card sits below the clock so the time stays readable.
  s.pause = &RaceCover(e, "pausePnl", canvas, {0.0f, 0.0f, 0.0f, 0.45f});
  Transform& p = Panel(e, "pauseCard", s.pause->transform(), {0.5f, 0.5f}, {0, -60}, {900, 740}, kPanelColor)
                     .transform();
  Label(e, "title", p, {0.5f, 1.0f}, {0, -30}, {800, 110}, "PAUSED", 90, kAccent);
  ButtonFor(e, "resume", p, {0.5f, 0.5f}, {0, 140}, {560, 170}, "RESUME", pause, "ResumeGame");
  ButtonFor(e, "restart", p, {0.5f, 0.5f}, {0, -50}, {560, 170}, "RESTART", pause, "restartGame");
  ButtonFor(e, "menu", p, {0.5f, 0.5f}, {0, -240}, {560, 170}, "MAIN MENU", pause, "toMainMenu");
  s.pause->SetActive(false);
}

// The lives are three red hearts at the top-left corner; the race-lost card
// offers the race again, the career levels and the main menu.
GameObject& AddFailPanel(Engine& e, Transform& canvas, Behaviour& pause) {
  GameObject& panel = e.CreateObject(objectnames::kFailPanel, &canvas);
  panel.SetLayer(kUiLayer);
  // The whole screen, whatever its shape, so the lives keep to its top-left
  // corner (a fixed 1920 x 1080 would push them off a 4:3 or 19.5:9 screen).
  panel.AddComponent<RectTransform>().Stretch();
  crashFail& lives = panel.AddComponent<crashFail>();
  GameObject* heads[3];
  for (int i = 0; i < 3; ++i) {
    heads[i] = &Panel(e, ("head" + std::to_string(i + 1)).c_str(), panel.transform(), {0.0f, 1.0f},
                      {40.0f + 104.0f * float(i), -40.0f}, {92, 92}, {0.92f, 0.16f, 0.14f, 1});
    Image& image = *heads[i]->GetComponent<Image>();
    if (e.overlayWanted()) image.texture = IconImage(UiIcon::Heart);
    image.raycastTarget = false;
    flicker& f = heads[i]->AddComponent<flicker>();
    f.image = &image;
    f.SetEnabled(false);
  }
  lives.head1 = heads[0];
  lives.head2 = heads[1];
  lives.head3 = heads[2];
  lives.failsub = &Panel(e, "failsub", panel.transform(), {0.5f, 0.5f}, {0, 0}, {1300, 600}, kPanelColor);
  Transform& card = lives.failsub->transform();
  Label(e, "title", card, {0.5f, 1.0f}, {0, -50}, {1100, 120}, "RACE LOST", 96, kAccent);
  Label(e, "failTxt", card, {0.5f, 0.5f}, {0, 40}, {1100, 70}, "Three crashes: the race is over.", 40, kDim);
  const Vec2 size{380, kRaceThumb};
  const float y = 30.0f + 0.5f * kRaceThumb;
  ButtonFor(e, "retry", card, {0.5f, 0.0f}, {-420, y}, size, "RETRY", pause, "levelSonuReplayLevel");
  ButtonFor(e, "menu", card, {0.5f, 0.0f}, {0, y}, size, "LEVELS", pause, "levelToSingleRaceMenu");
  ButtonFor(e, "mainMenu", card, {0.5f, 0.0f}, {420, y}, size, "MAIN MENU", pause, "toMainMenu");
  for (const char* name : {"retry", "menu", "mainMenu"}) Centred(card.Find(name)->gameObject());
  lives.failsub->SetActive(false);
  panel.AddComponent<AudioSource>().playOnAwake = false;
  return panel;
}

void AddSpeedAndTime(Engine& e, Transform& canvas, RaceScreen& s) {
  s.speedAndTime = &Panel(e, "hizVeZamanPanel", canvas, {0.5f, 1.0f}, {0, -20}, {620, 130}, kPanelColor);
  Transform& p = s.speedAndTime->transform();
  s.speed = &Label(e, "hiz", p, {0.0f, 0.5f}, {20, 0}, {200, 120}, "0", 80, kAccent);
  Label(e, "kmh", p, {0.0f, 0.5f}, {200, -20}, {90, 60}, "km/h", 30);
  s.minutes = &Label(e, "dakika", p, {1.0f, 0.5f}, {-230, 0}, {100, 110}, "00", 70);
  s.seconds = &Label(e, "saniye", p, {1.0f, 0.5f}, {-125, 0}, {100, 110}, "00", 70);
  Label(e, "colon", p, {1.0f, 0.5f}, {-210, 4}, {30, 110}, ":", 70);
  Label(e, "colon", p, {1.0f, 0.5f}, {-105, 4}, {30, 110}, ":", 70);
  s.hundredths = &Label(e, "salise", p, {1.0f, 0.5f}, {-20, 0}, {100, 110}, "00", 70);
  // The player's place, "2/4", beside the clock.
  s.placeBadge = &Panel(e, "placeReadout", canvas, {0.5f, 1.0f}, {390, -20}, {140, 130}, kPanelColor);
  s.place = &Label(e, "place", s.placeBadge->transform(), {0.5f, 0.5f}, {0, 0}, {140, 130}, "1/4", 60, kGold);
  s.raceControls.push_back(s.placeBadge);
  for (std::size_t i = 0; i < 4; ++i) {
    s.standings[i] =
        &Label(e, "derece", canvas, {0.0f, 1.0f}, {40.0f, -160.0f - 52.0f * float(i)}, {480, 50}, "", 36);
    s.raceControls.push_back(&s.standings[i]->gameObject());
  }
}

}  // namespace moto
