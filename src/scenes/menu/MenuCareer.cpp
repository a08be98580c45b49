#include "scenes/menu/MenuCareer.h"

#include <array>
#include <string>

#include "common/ObjectNames.h"
#include "menu/FollowsRect.h"
#include "menu/level1_yonetim.h"
#include "menu/localisation/TextBook.h"
#include "menu/singleMenu_lvl_pnl_mngmt.h"
#include "menu/singleMenu_yonetim.h"
#include "menu/sosyalMenuBtnYonetim.h"
#include "online/PlayfabMenu.h"
#include "platform/core/Transform.h"
#include "platform/ui/InputField.h"
#include "progress/playerPrefsDegerleri.h"
#include "race/denemeFinishv2.h"
#include "scenes/level/LevelSource.h"
#include "scenes/menu/BoardGhost.h"
#include "scenes/menu/CareerLevelTimes.h"
#include "scenes/menu/CareerPictures.h"
#include "scenes/menu/CareerWatch.h"
#include "scenes/menu/MenuParts.h"
#include "scenes/menu/MenuWidgets.h"

namespace moto {

using namespace menu_ui;

namespace {

// Stars a pack must have won before the next one shows unlocked (each level
// gives 0-5, so a pack holds at most 20); every level of it needs one too.
struct PackThresholds {
  int pack2 = 6, pack3 = 8, pack4 = 10, pack5 = 12;
};

// Three lines per level: what the track is, how hard it is, what to watch
// for. The words live in the language document ("levelInfo1".."levelInfo20",
// one "levelTip1".."levelTip5" per pack, the four "difficulty..." lines) so
// the tracks' makers adjust them there; these are their English texts,
// shown in the chosen language like every other text of the menu.
std::array<std::string, 60> LevelLines() {
  constexpr const char* kDifficulty[20] = {
      "difficultyEasy",   "difficultyEasy",   "difficultyEasy",   "difficultyMedium", "difficultyMedium",
      "difficultyMedium", "difficultyMedium", "difficultyMedium", "difficultyMedium", "difficultyHard",
      "difficultyHard",   "difficultyHard",   "difficultyHard",   "difficultyHard",   "difficultyHard",
      "difficultyExpert", "difficultyExpert", "difficultyExpert", "difficultyExpert", "difficultyExpert"};
  const TextBook& book = TextBook::Shared();
  std::array<std::string, 60> lines;
  for (int level = 1; level <= 20; ++level) {
    const auto at = static_cast<std::size_t>(3 * (level - 1));
    lines[at] = book.Field("English", "levelInfo" + std::to_string(level));
    lines[at + 1] = book.Field("English", kDifficulty[level - 1]);
    lines[at + 2] = book.Field("English", "levelTip" + std::to_string((level - 1) / 4 + 1));
  }
  return lines;
}

constexpr Color kPackColours[5] = {{0.30f, 0.70f, 0.35f, 1.0f},
                                   {0.25f, 0.55f, 0.90f, 1.0f},
                                   {0.85f, 0.70f, 0.15f, 1.0f},
                                   {0.85f, 0.35f, 0.20f, 1.0f},
                                   {0.65f, 0.30f, 0.85f, 1.0f}};

// The page's parts on the card, in units from the card's middle: the level
// grid and its row of arrows on the left, the level's panel on the right;
// together the narrowest card's width (kNarrowWidth - 2 * kCardMargin).
constexpr float kGridLeft = -660.0f;
constexpr float kLevelWidth = 146.0f, kLevelHeight = 270.0f, kLevelGap = 10.0f;
constexpr float kGridWidth = 5.0f * kLevelWidth + 4.0f * kLevelGap;  // 770
constexpr float kGridTop = -200.0f;                                  // under the back button
constexpr float kInfoWidth = 520.0f;
constexpr float kInfoCentre = kGridLeft + kGridWidth + 30.0f + 0.5f * kInfoWidth;

// One level button: its number, its stars, its pack's colour, and the mark
// that dims it while the pack is locked (still pressable: the mark takes no hits).
void LevelButton(Engine& e, GameObject& page, singleMenu_yonetim& menu, CareerPictures& pictures, int level,
                 const std::string& lockLine) {
  const int slot = (level - 1) % 10;
  const Place place{{0.0f, 1.0f},
                    {(kLevelWidth + kLevelGap) * float(slot % 5), -(kLevelHeight + 14.0f) * float(slot / 5)},
                    {kLevelWidth, kLevelHeight}};
  Button& b = MakeButton(e, "level" + std::to_string(level), page, place, std::to_string(level), kCard, 72);
  b.onClick.AddListener(menu, "level" + std::to_string(level) + "_bttn");
  const int pack = (level - 1) / 4 + 1;
  Panel(e, "pack", b.gameObject(), {{0.5f, 1.0f}, {0.0f, 0.0f}, {kLevelWidth, 12.0f}}, kPackColours[pack - 1])
      .raycastTarget = false;
  // The track's map in the card's upper part, under the level's number.
  Image& picture = Panel(e, "picture", b.gameObject(), {}, Color{1.0f, 1.0f, 1.0f, 1.0f});
  RectTransform& frame = *picture.gameObject().GetComponent<RectTransform>();
  frame.anchorMin = {0.1f, 0.565f};
  frame.anchorMax = {0.9f, 0.935f};
  frame.sizeDelta = {0.0f, 0.0f};
  picture.raycastTarget = false;
  picture.color = Color{0.0f, 0.0f, 0.0f, 0.0f};  // until the map is drawn
  pictures.cards[static_cast<std::size_t>(level - 1)] = &picture;
  LabelOf(b).transform().SetAsLastSibling();
  const int stars = playerPrefsDegerleri::control ? playerPrefsDegerleri::control->levelStars[level - 1] : 0;
  Label(e, "stars", b.gameObject(), {{0.5f, 0.0f}, {0.0f, 12.0f}, {140.0f, 40.0f}},
        std::to_string(stars) + "/5", 28, TextAlign::MiddleCenter, Color{1.0f, 0.80f, 0.15f, 1.0f});
  if (pack == 1) return;
  Image& lock = Panel(e, "lock", b.gameObject(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {kLevelWidth, kLevelHeight}},
                      Color{0.0f, 0.0f, 0.0f, 0.72f});
  lock.raycastTarget = false;
  // Above and below the level's number, which stays readable through the mark.
  Label(e, "locked", lock.gameObject(), {{0.5f, 0.5f}, {0.0f, 90.0f}, {140.0f, 40.0f}}, "LOCKED", 24)
      .raycastTarget = false;
  // On its own dark plate, which also covers the stars line under the mark.
  Image& plate = Panel(e, "needPlate", lock.gameObject(), {{0.5f, 0.0f}, {0.0f, 8.0f}, {kLevelWidth, 70.0f}},
                       Color{0.04f, 0.05f, 0.07f, 1.0f});
  plate.raycastTarget = false;
  Label(e, "need", plate.gameObject(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {140.0f, 64.0f}}, lockLine, 18,
        TextAlign::MiddleCenter, kTextDim)
      .raycastTarget = false;
  lock.gameObject().SetActive(false);
  menu.levelLockMarks[level - 1] = &lock.gameObject();
}

void LevelPages(Engine& e, GameObject& card, singleMenu_yonetim& menu, singleMenu_lvl_pnl_mngmt& pages) {
  const int thresholds[] = {menu.levelPacket2Star, menu.levelPacket3Star, menu.levelPacket4Star,
                            menu.levelPacket5Star};
  CareerPictures& pictures = card.AddComponent<CareerPictures>();
  GameObject* sub[2] = {};
  for (int p = 0; p < 2; ++p) {
    sub[p] = &Node(
        e, "levelPage" + std::to_string(p + 1), card,
        {{0.5f, 1.0f}, {kGridLeft + 0.5f * kGridWidth, kGridTop}, {kGridWidth, 2.0f * kLevelHeight + 14.0f}});
    for (int level = 10 * p + 1; level <= 10 * p + 10; ++level) {
      const int pack = (level - 1) / 4 + 1;
      const std::string need =
          pack > 1 ? std::to_string(thresholds[pack - 2]) + " stars in pack " + std::to_string(pack - 1) : "";
      LevelButton(e, *sub[p], menu, pictures, level, need);
    }
  }
  sub[1]->SetActive(false);
  pages.lvl_sub_pnl1 = sub[0];
  pages.lvl_sub_pnl2 = sub[1];
  // The page arrows under the grid's outer columns, the register prompt between them.
  Button& left =
      MakeButton(e, "solOk", card, {{0.5f, 0.0f}, {kGridLeft + 0.5f * kThumb, 30.0f}, {kThumb, kThumb}}, "<",
                 kSecondary, 64);
  Button& right = MakeButton(
      e, "sagOk", card, {{0.5f, 0.0f}, {kGridLeft + kGridWidth - 0.5f * kThumb, 30.0f}, {kThumb, kThumb}},
      ">", kSecondary, 64);
  left.onClick.AddListener(menu, "sol_ok");
  right.onClick.AddListener(menu, "sag_ok");
  left.gameObject().SetActive(false);
  menu.solOk = &left.gameObject();
  menu.sagOk = &right.gameObject();
}

// Over the board: the chosen entry, what became of its run, and the
// ghost's two uses once it is traced.
void GhostCard(Engine& e, GameObject& panel, BoardGhost& ghost) {
  // Over the board's rows, down to the panel's buttons; two rows of thumb-sized buttons.
  Image& back = Panel(e, "ghostCard", panel, {{0.5f, 1.0f}, {0.0f, -258.0f}, {kInfoWidth, 360.0f}}, kPanel);
  GameObject& c = back.gameObject();
  ghost.title = &Label(e, "title", c, {{0.5f, 1.0f}, {0.0f, -8.0f}, {200.0f, kThumb}}, "", 26,
                       TextAlign::MiddleCenter, kAccent);
  // The board's rows in turn: the entry whose run is fetched.
  MakeButton(e, "ghostPrev", c, {{0.0f, 1.0f}, {8.0f, -8.0f}, {kThumb, kThumb}}, "◀", kSecondary, 40)
      .onClick.AddListener(ghost, "Previous");
  MakeButton(e, "ghostNext", c, {{1.0f, 1.0f}, {-8.0f, -8.0f}, {kThumb, kThumb}}, "▶", kSecondary, 40)
      .onClick.AddListener(ghost, "Next");
  ghost.status = &Label(e, "status", c, {{0.5f, 0.5f}, {0.0f, 0.0f}, {500.0f, 56.0f}}, "", 22);
  Button& race = MakeButton(e, "raceGhost", c, {{0.0f, 0.0f}, {8.0f, 8.0f}, {200.0f, kThumb}}, "RACE GHOST",
                            kAccent, 28);
  race.onClick.AddListener(ghost, "RaceGhost");
  Button& watch = MakeButton(e, "watchGhost", c, {{0.0f, 0.0f}, {216.0f, 8.0f}, {kThumb, kThumb}}, "WATCH",
                             kSecondary, 26);
  watch.onClick.AddListener(ghost, "WatchGhost");
  MakeButton(e, "closeGhost", c, {{1.0f, 0.0f}, {-8.0f, 8.0f}, {kThumb, kThumb}}, "✕", kSecondary, 40)
      .onClick.AddListener(ghost, "Close");
  ghost.raceButton = &race.gameObject();
  ghost.watchButton = &watch.gameObject();
  ghost.card = &c;
  c.SetActive(false);
}

void InfoPanel(Engine& e, GameObject& card, singleMenu_yonetim& menu) {
  Image& info =
      Panel(e, "levelInfo", card, {{0.5f, 1.0f}, {kInfoCentre, kGridTop}, {kInfoWidth, 790.0f}}, kCard);
  GameObject& p = info.gameObject();
  menu.level_spec_text0 = &Label(e, "title", p, {{0.5f, 1.0f}, {0.0f, -12.0f}, {490.0f, 60.0f}}, "LEVEL1", 48,
                                 TextAlign::MiddleCenter, kAccent);
  for (int i = 0; i < 3; ++i)
    menu.level_spec_text[i] = &Label(e, "desc" + std::to_string(i), p,
                                     {{0.5f, 1.0f}, {0.0f, -75.0f - 38.0f * float(i)}, {490.0f, 36.0f}}, "",
                                     26, TextAlign::MiddleCenter, i == 0 ? kTextLight : kTextDim);
  // What there is to beat: the player's best and the star times.
  CareerLevelTimes& times = p.AddComponent<CareerLevelTimes>();
  times.menu = &menu;  // it reads each level's star times when first shown
  times.bestTxt = &Label(e, "bestTime", p, {{0.5f, 1.0f}, {0.0f, -192.0f}, {490.0f, 34.0f}}, "", 26,
                         TextAlign::MiddleCenter, kTextLight);
  times.starsTxt = &Label(e, "starTimes", p, {{0.5f, 1.0f}, {0.0f, -226.0f}, {490.0f, 34.0f}}, "", 24,
                          TextAlign::MiddleCenter, Color{1.0f, 0.80f, 0.15f, 1.0f});
  Label(e, "boardTitle", p, {{0.5f, 1.0f}, {0.0f, -266.0f}, {490.0f, 36.0f}}, "Top 10", 28,
        TextAlign::MiddleCenter, kAccent);
  for (int i = 0; i < singleMenu_yonetim::kRows; ++i) {
    const float y = -300.0f - 28.0f * float(i);
    menu.liderboardisim[i] =
        &Label(e, "name" + std::to_string(i), p, {{0.0f, 1.0f}, {25.0f, y}, {330.0f, 30.0f}}, "", 24,
               TextAlign::MiddleLeft);
    menu.liderboardderece[i] =
        &Label(e, "time" + std::to_string(i), p, {{1.0f, 1.0f}, {-25.0f, y}, {140.0f, 30.0f}}, "", 24,
               TextAlign::MiddleRight, kTextDim);
  }
  // A verified time of the board raced or watched as a ghost.
  BoardGhost& ghost = p.AddComponent<BoardGhost>();
  ghost.menu = &menu;
  Button& ghostButton = MakeButton(e, "ghostBoard", p, {{0.0f, 0.0f}, {12.0f, 20.0f}, {kThumb, kThumb}},
                                   "GHOST", kSecondary, 26);
  ghostButton.onClick.AddListener(ghost, "Open");
  ghost.openButton = &ghostButton.gameObject();
  ghostButton.gameObject().SetActive(false);
  GhostCard(e, p, ghost);
  Button& start =
      MakeButton(e, "startRace", p, {{0.5f, 0.0f}, {0.0f, 20.0f}, {184.0f, kThumb}}, "Race!", kAccent, 48);
  start.onClick.AddListener(menu, "race_start");
  // The level's best run, watched again, beside Race! when one is kept.
  CareerWatch& watch = p.AddComponent<CareerWatch>();
  watch.menu = &menu;
  Button& watchButton = MakeButton(e, "watchBest", p, {{1.0f, 0.0f}, {-12.0f, 20.0f}, {kThumb, kThumb}},
                                   "WATCH", kSecondary, 26);
  watchButton.onClick.AddListener(watch, "WatchBest");
  watch.button = &watchButton.gameObject();
  watchButton.gameObject().SetActive(false);
  p.SetActive(false);
  menu.lvl_bilgilendirme_pnl = &p;
}

// Under the level buttons: asks a player without an own account to register.
void RegisterPrompt(Engine& e, GameObject& card, singleMenu_yonetim& menu, PlayfabMenu& screen) {
  // Between the page arrows.
  constexpr float kWidth = kGridWidth - 2.0f * (kThumb + 12.0f);
  Image& prompt = Panel(e, "registerPrompt", card,
                        {{0.5f, 0.0f}, {kGridLeft + 0.5f * kGridWidth, 30.0f}, {kWidth, kThumb}}, kCard);
  Label(e, "line", prompt.gameObject(), {{0.0f, 0.5f}, {16.0f, 0.0f}, {kWidth - 230.0f, 130.0f}},
        "Register to put your name on the boards", 24, TextAlign::MiddleLeft);
  MakeButton(e, "register", prompt.gameObject(), {{1.0f, 0.5f}, {0.0f, 0.0f}, {200.0f, kThumb}}, "Register",
             kAccent, 32)
      .onClick.AddListener(screen, "enableRegisterCanvas");
  prompt.gameObject().SetActive(false);
  menu.registerMenu_obj = &prompt.gameObject();
}

InputField& Entry(Engine& e, const std::string& name, GameObject& parent, float y, const std::string& hint) {
  Image& back =
      Panel(e, name, parent, {{0.5f, 1.0f}, {0.0f, y}, {760.0f, kThumb}}, Color{0.95f, 0.95f, 0.95f, 1.0f});
  InputField& field = back.gameObject().AddComponent<InputField>();
  Text& text = Label(e, "text", back.gameObject(), {{0.0f, 0.5f}, {20.0f, 0.0f}, {720.0f, 80.0f}}, "", 38,
                     TextAlign::MiddleLeft, Color{0.1f, 0.1f, 0.1f, 1.0f});
  Text& placeholder =
      Label(e, "placeholder", back.gameObject(), {{0.0f, 0.5f}, {20.0f, 0.0f}, {720.0f, 80.0f}}, hint, 38,
            TextAlign::MiddleLeft, Color{0.5f, 0.5f, 0.5f, 1.0f});
  field.textComponent = &text;
  field.placeholder = &placeholder;
  field.characterLimit = 24;  // the service takes 3-24 letters for names, 6-24 for passwords
  return field;
}

// The registration screen: the full-screen page that the holder
// "PlayfabMenu" (found by name by the online services) shows. Built after
// the career page so that the page's prompt opens it on top.
void BuildRegistration(Engine& e, GameObject& canvas, PlayfabMenu& menu) {
  GameObject& screen = FullNode(e, "registerCanvas", canvas);
  screen.AddComponent<Image>().color = Color{0.02f, 0.03f, 0.05f, 0.80f};
  // Fields and buttons a thumb high, in a card that fits the 1080-unit height.
  Image& card = Panel(e, objectnames::kCard, screen, {{0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 870.0f}}, kPanel);
  GameObject& c = card.gameObject();
  Panel(e, "stripe", c, {{0.5f, 1.0f}, {0.0f, 0.0f}, {900.0f, 8.0f}}, kAccent);
  Label(e, "title", c, {{0.5f, 1.0f}, {0.0f, -20.0f}, {800.0f, 80.0f}}, "Your Account", 56);
  menu.register_username = &Entry(e, "userName", c, -110.0f, "User name");
  InputField& password = Entry(e, "password", c, -266.0f, "Password");
  password.contentType = InputContentType::Password;
  menu.register_password = &password;
  menu.registermenu_warning =
      &Label(e, "status", c, {{0.5f, 1.0f}, {0.0f, -420.0f}, {820.0f, 100.0f}},
             "Password must be at least 5 characters", 30, TextAlign::MiddleCenter, kTextDim);
  Button& reg = MakeButton(e, "registerBtn", c, {{0.5f, 0.0f}, {-200.0f, 184.0f}, {380.0f, kThumb}},
                           "Register", kAccent, 40);
  reg.onClick.AddListener(menu, "registerforPlayfab");
  MakeButton(e, "loginBtn", c, {{0.5f, 0.0f}, {200.0f, 184.0f}, {380.0f, kThumb}}, "Log in", kSecondary, 40)
      .onClick.AddListener(menu, "loginFromRegistercanvas");
  MakeButton(e, "closeBtn", c, {{0.5f, 0.0f}, {0.0f, 24.0f}, {380.0f, kThumb}}, "Close", kSecondary, 38)
      .onClick.AddListener(menu, "exitBtnfromRegistercanvas");
  screen.SetActive(false);
  menu.register_login_canvas = &screen;
  menu.registerMenu = &c;
  menu.registerMenu_RegsterBtn = &reg.gameObject();
}

// In the top bar; after the main buttons in the keyboard's order.
// Rides with the top piece: when a sub-menu lowers the bar, the button
// comes down with it instead of floating above it.
void ProfileButton(Engine& e, GameObject& canvas, singleMenu_yonetim& menu, PlayfabMenu& registration) {
  const Place place{{0.0f, 1.0f}, {580.0f, -8.0f}, {260.0f, kThumb}};  // right of the game's name
  Button& profile = MakeButton(e, "registerTop", canvas, place, "Profile", kSecondary, 36);
  profile.onClick.AddListener(registration, "enableRegisterCanvas");
  if (Transform* top = canvas.transform().Find("topPiece")) {
    FollowsRect& follow = profile.gameObject().AddComponent<FollowsRect>();
    follow.target = top->gameObject().GetComponent<RectTransform>();
    follow.offset = place.at - follow.target->anchoredPosition;
  }
  menu.registerTop = &profile.gameObject();
}

}  // namespace

void BuildCareerMenu(Engine& e, GameObject& canvas, UIManager& ui, Button& opener) {
  PlayfabMenu& registration = e.CreateObject(objectnames::kPlayfabMenu).AddComponent<PlayfabMenu>();
  singleMenu_yonetim& menu = e.CreateObject("singleMenu_yonetim").AddComponent<singleMenu_yonetim>();
  const PackThresholds packs;
  menu.levelPacket2Star = packs.pack2;
  menu.levelPacket3Star = packs.pack3;
  menu.levelPacket4Star = packs.pack4;
  menu.levelPacket5Star = packs.pack5;
  const std::array<std::string, 60> lines = LevelLines();
  for (size_t i = 0; i < lines.size(); ++i) menu.LevelBilgilendirmeTxtArray[i] = lines[i];
  menu.defaultBirinciIsim = ". ---";
  menu.defaultBirinciDerece = "--:--";
  menu.uimanager = &ui;
  if (GameObject* links = e.FindIncludingInactive(objectnames::kSosyalMenu))
    menu.sosyalMenu = links->GetComponent<sosyalMenuBtnYonetim>();

  // Under the career page, which covers it while open.
  ProfileButton(e, canvas, menu, registration);
  SubMenu page = BuildSubMenu(e, canvas, "careerPanel", "Career", &ui);
  singleMenu_lvl_pnl_mngmt& pages = page.root->AddComponent<singleMenu_lvl_pnl_mngmt>();
  pages.snglMenu = &menu;
  menu.pageManager = &pages;
  menu.lvl_panel = page.root;
  LevelPages(e, *page.body, menu, pages);
  InfoPanel(e, *page.body, menu);
  RegisterPrompt(e, *page.body, menu, registration);
  opener.onClick.AddListener(menu, "singleRaceMenuEnable");
  page.back->onClick.AddListener(menu, "singleRaceMenuDisable");
  BuildRegistration(e, canvas, registration);
}

}  // namespace moto
