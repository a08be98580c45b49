// The menu's smaller pages: the sub-menu frame, the link row, the free-ride
// and multiplayer buttons, the shop, the free-ride menu and the quick race.
#include <string>

#include "common/ObjectNames.h"
#include "menu/freeridemenuyntm.h"
#include "menu/mltpquickrace.h"
#include "menu/randomLevelBilgilendirme.h"
#include "menu/shopMenu.h"
#include "menu/sosyalMenuBtnYonetim.h"
#include "menu/tournament_menu.h"
#include "scenes/UiIcons.h"
#include "scenes/menu/MenuParts.h"
#include "scenes/menu/MenuWidgets.h"
#include "scenes/menu/QuickRaceTrack.h"

namespace moto {

using namespace menu_ui;

// The page's card fills the screen inside a margin at every shape; what a
// page puts on it keeps to the middle kNarrowWidth - 60 units, or to the
// card's edges.
SubMenu BuildSubMenu(Engine& e, GameObject& canvas, const std::string& name, const std::string& title,
                     UIManager* ui) {
  // The result points at the full-screen root, to be shown and hidden, the card's body, for the
  // content, and the back button, for further listeners. Callers add their own components and
  // listeners afterwards.
  SubMenu page;
  page.root = &FullNode(e, name, canvas);
  page.root->AddComponent<Image>().color = Color{0.03f, 0.04f, 0.07f, 0.55f};
  Image& card = Panel(e, objectnames::kCard, *page.root, {}, kPanel);
  RectTransform& rt = *card.GetComponent<RectTransform>();
  rt.Stretch();
  // The card is stretched over the root, so its size delta is relative to the root: minus twice
  // the margin takes one kCardMargin off each side at any screen shape.
  rt.sizeDelta = Vec2(-2.0f * kCardMargin);
  page.body = &card.gameObject();
  SpanWidth(*Panel(e, "stripe", card.gameObject(), {}, kAccent).GetComponent<RectTransform>(), true, 8.0f);
  Label(e, "title", card.gameObject(), {{0.5f, 1.0f}, {0.0f, -30.0f}, {800.0f, kThumb}}, title, 64);
  page.back = &MakeButton(e, "back", card.gameObject(), {{0.0f, 1.0f}, {30.0f, -30.0f}, {240.0f, kThumb}},
                          "< Back", kSecondary, 38);
  // Without a UIManager the back button does nothing yet, and the caller must add a listener that
  // hides the root. The pages that open without the main menu's slide pass null.
  if (ui) page.back->onClick.AddListener(*ui, "returnToMenuButton");
  // Pages begin hidden, so callers add the rest to an inactive object. Start-up work that must run
  // with the scene itself belongs outside the page, as the settings host shows.
  page.root->SetActive(false);
  return page;
}

// Bottom-right of the main menu, above the exit: two rows of thumb-sized
// buttons (one row would run into the free-ride row at 4:3); buttons whose
// address the build leaves empty are hidden by the row itself.
void BuildLinkRow(Engine& e, GameObject& canvas) {
  // The distance from one button to the next: a thumb plus a gap of 12. Four steps less one gap
  // give the row's exact width, and the extra step in its y offset leaves a button's height free
  // below it.
  constexpr float kStep = kThumb + 12.0f;
  GameObject& row =
      Node(e, objectnames::kSosyalMenu, canvas,
           {{1.0f, 0.0f}, {-40.0f, 40.0f + kStep}, {4.0f * kStep - 12.0f, 2.0f * kStep - 12.0f}});
  sosyalMenuBtnYonetim& links = row.AddComponent<sosyalMenuBtnYonetim>();
  // One entry per link: the object's name, its caption, the operation called on the component, and
  // the component's field that receives the button. The operation differs from the object's name,
  // so both must be given.
  struct Link {
    const char* name;
    const char* text;
    const char* op;
    Ref<GameObject>* field;
  } const all[] = {
      {"rateUs", "Rate", "rateUsBtn", &links.rateUs},
      {"facebookBtn", "f", "facebookBtnURL", &links.facebookBtn},
      {"twitterBtn", "t", "twitterBtnURL", &links.twitterBtn},
      {"instagramBtn", "ig", "instagramBtnURL", &links.instagramBtn},
      {"youtubeBtn", "yt", "youtubeBtnURL", &links.youtubeBtn},
      {"GplusBtn", "g+", "GplusBtnURL", &links.GplusBtn},
      {"privacyPolicyBtn", "Privacy", "PrivacyBtnURL", &links.privacyPolicyBtn},
  };
  for (std::size_t i = 0; i < std::size(all); ++i) {
    const Link& l = all[i];
    // Fills from the right, upper row first: entry 0 is at the top right and entry 5 is one step
    // left in the lower row. There is room for eight, as a ninth would land on top of entry 4.
    const Vec2 at(-kStep * float(i % 4), i < 4 ? kStep : 0.0f);
    // Captions of one or two characters get the large size, while "Rate" and "Privacy" drop to 28
    // to fit the square button.
    Button& b = MakeButton(e, l.name, row, {{1.0f, 0.0f}, at, {kThumb, kThumb}}, l.text, kSecondary,
                           std::string(l.text).size() > 2 ? 28 : 40);
    b.onClick.AddListener(links, l.op);
    *l.field = &b.gameObject();
  }
}

// Free ride and multiplayer open their own pages without the main menu's
// slide; they sit under the big buttons.
void BuildSideButtons(Engine& e, GameObject& canvas, MenuScene& scene) {
  // This pointer and the multiplayer one are used without a check by BuildFreeRidePanel and
  // BuildMultiplayerPanels, so this function has to run before them. The buttons span 80 to 370
  // and 390 to 680, which leaves 20 units between them.
  scene.freeRideButton =
      &MakeButton(e, "freerideButton", canvas, {{0.0f, 0.0f}, {80.0f, 40.0f}, {290.0f, kThumb}}, "Free Ride",
                  kSecondary, 40);
  scene.multiplayerButton =
      &MakeButton(e, "multiplayerButton", canvas, {{0.0f, 0.0f}, {390.0f, 40.0f}, {290.0f, kThumb}},
                  "Multiplayer", kSecondary, 40);
  scene.multiplayerLabel = &LabelOf(*scene.multiplayerButton);
}

// No listener here switches the page on or off directly, unlike the settings and free-ride pages.
// The opener and the back button call the shop component, which is given the root in `panels`.
void BuildShopPanel(Engine& e, GameObject& canvas, UIManager& ui, Button& opener) {
  SubMenu page = BuildSubMenu(e, canvas, "shopPanel", "Shop", &ui);
  shopMenu& shop = page.root->AddComponent<shopMenu>();
  Image& video = Panel(e, "videoPnl", *page.body, {{0.5f, 0.5f}, {0.0f, -30.0f}, {700.0f, 460.0f}}, kCard);
  CoinIcon(e, video.gameObject(), {{0.5f, 1.0f}, {0.0f, -50.0f}, {110.0f, 110.0f}});
  // The amount is read from the component once, while the page is built, so the caption and the
  // field agree at that moment. A later change of the field does not rewrite the text.
  Label(e, "offer", video.gameObject(), {{0.5f, 0.5f}, {0.0f, 10.0f}, {640.0f, 90.0f}},
        "Watch a video: +" + std::to_string(shop.rewardedVideoCoin) + " coins", 44);
  Button& watch = MakeButton(e, "shopMenuRewardedAds", video.gameObject(),
                             {{0.5f, 0.0f}, {0.0f, 30.0f}, {420.0f, kThumb}}, "Watch", kAccent, 50);
  watch.onClick.AddListener(shop, "shopMenuRewardedAds");
  shop.videoPnl = &video.gameObject();
  shop.panels = {page.root};
  opener.onClick.AddListener(shop, "shopMenuEnable");
  page.back->onClick.AddListener(shop, "shopMenuDisable");
}

// --- free ride ------------------------------------------------------------------

namespace {

// Fills the lower half of the page: the text card spans -660 to 200 about the centre and the race
// button's node 240 to 640. Both are handed to the menu component and begin hidden.
void BuildFreeRideInfo(Engine& e, SubMenu& page, freeridemenuyntm& menu, MenuScene& scene) {
  // Each line has room for two rows of text: the longer languages wrap.
  Image& info = Panel(e, "freeridelvlbilgilendirme", *page.body,
                      {{0.5f, 0.0f}, {-230.0f, 60.0f}, {860.0f, 440.0f}}, kCard);
  // Pointers to the component's fields let one loop create and assign all four lines. They hold
  // only for this call, and their order must match the order on screen.
  Ref<Text>* lines[] = {&menu.freeridelvltext1, &menu.freeridelvltext2, &menu.freeridelvltext3,
                        &menu.freeridelvltext4};
  for (int i = 0; i < 4; ++i)
    *lines[i] = &Label(e, "freeridelvltext" + std::to_string(i + 1), info.gameObject(),
                       {{0.0f, 1.0f}, {30.0f, -20.0f - 100.0f * static_cast<float>(i)}, {800.0f, 96.0f}}, "",
                       36, TextAlign::MiddleLeft, i == 0 ? kTextLight : kTextDim);
  // Hidden until a component that holds the reference shows it. The lines are created empty, so an
  // open card would have nothing to read.
  info.gameObject().SetActive(false);
  menu.freeridelvlbilgilendirme = &info.gameObject();
  // Right of the lines, inside the narrowest card (4:3).
  GameObject& start = Node(e, "freeracepnl", *page.body, {{0.5f, 0.0f}, {440.0f, 60.0f}, {400.0f, 300.0f}});
  Button& race = MakeButton(e, "freeRideRaceStart", start, {{0.5f, 0.5f}, {0.0f, 0.0f}, {380.0f, 160.0f}},
                            "Race", kAccent, 60);
  race.onClick.AddListener(menu, "freeRideRaceStart");
  // The scene keeps this label so the caption can still be reached after the build.
  scene.raceLabel = &LabelOf(race);
  start.SetActive(false);
  menu.freeracepnl = &start;
}

}  // namespace

// Needs scene.freeRideButton, so BuildSideButtons must come first. The page gets no UIManager, and
// the listeners at the end do the opening and closing.
void BuildFreeRidePanel(Engine& e, GameObject& canvas, MenuScene& scene) {
  SubMenu page = BuildSubMenu(e, canvas, "freeRidePanel", "Free Ride", nullptr);
  freeridemenuyntm& menu = page.root->AddComponent<freeridemenuyntm>();
  Ref<GameObject>* levels[] = {&menu.freeridelvl1, &menu.freeridelvl2, &menu.freeridelvl3,
                               &menu.freeridelvl4};
  // Levels count from 1 in the names and captions and from 0 in the array. The centres are -510,
  // -170, 170 and 510, so buttons 320 wide have gaps of 20 and span -670 to 670.
  for (int n = 1; n <= 4; ++n) {
    // The same string names the object and the operation, for example "freeRideLvl2Button" for
    // level 2, so the component's operations must keep this pattern.
    const std::string op = "freeRideLvl" + std::to_string(n) + "Button";
    Button& b =
        MakeButton(e, op, *page.body,
                   {{0.5f, 1.0f}, {-510.0f + 340.0f * static_cast<float>(n - 1), -190.0f}, {320.0f, 220.0f}},
                   "Level " + std::to_string(n), kSecondary, 48);
    b.onClick.AddListener(menu, op);
    *levels[n - 1] = &b.gameObject();
  }
  BuildFreeRideInfo(e, page, menu, scene);
  Ref<GameObject> root = page.root;
  scene.freeRideButton->onClick.AddListener([root] {
    if (root) root->SetActive(true);
  });
  // Showing the root is added before this call and hiding it after freeRideMenuDisable, so in
  // listener order the component is told while its page is active, both on opening and on closing.
  scene.freeRideButton->onClick.AddListener(menu, "freeRideMenuEnable");
  page.back->onClick.AddListener(menu, "freeRideMenuDisable");
  page.back->onClick.AddListener([root] {
    if (root) root->SetActive(false);
  });
}

// --- multiplayer: the quick race and the tournaments -----------------------------

namespace {

// Creates the four seats and stores each card in the quick race's matching field. The centres are
// 330 apart from -495 to 495, so cards 300 wide leave gaps of 30.
void BuildSeats(Engine& e, GameObject& body, mltpquickrace& quick) {
  Ref<GameObject>* panels[] = {&quick.mltp_player1_pnl, &quick.mltp_player2_pnl, &quick.mltp_player3_pnl,
                               &quick.mltp_player4_pnl};
  for (int k = 1; k <= 4; ++k) {
    const std::string n = std::to_string(k);
    Image& seat =
        Panel(e, "mltp_player" + n + "_pnl", body,
              {{0.5f, 0.5f}, {-495.0f + 330.0f * static_cast<float>(k - 1), 40.0f}, {300.0f, 300.0f}}, kCard);
    Label(e, "name", seat.gameObject(), {{0.5f, 1.0f}, {0.0f, -20.0f}, {280.0f, 70.0f}}, "Player " + n, 42);
    // The button starts red. Its label is the fixed word "Ready", so the colour is what can tell
    // one state from another.
    Button& ready = MakeButton(e, "ready", seat.gameObject(), {{0.5f, 0.0f}, {0.0f, 24.0f}, {260.0f, kThumb}},
                               "Ready", Color{0.80f, 0.15f, 0.12f, 1.0f}, 44);
    // The seat's number is built into the operation name, as in "player3RaceBttnClrChng" for the
    // third seat. A fifth seat would need a new operation and a new field as well as a longer
    // loop.
    ready.onClick.AddListener(quick, "player" + n + "RaceBttnClrChng");
    *panels[k - 1] = &seat.gameObject();
  }
}

// The quick race component sits on the page's root and is the shared state: the seats, the reset
// button, the level text and the track outline are all given a reference to it.
void BuildQuickRace(Engine& e, GameObject& canvas, Button& opener) {
  SubMenu page = BuildSubMenu(e, canvas, "quickRacePanel", "Quick Race", nullptr);
  mltpquickrace& quick = page.root->AddComponent<mltpquickrace>();
  BuildSeats(e, *page.body, quick);
  // Under the seats: Reset at the left, the track's card beside it, both
  // inside the narrowest card (4:3).
  Button& reset = MakeButton(e, "reset", *page.body, {{0.5f, 0.0f}, {-520.0f, 30.0f}, {280.0f, kThumb}},
                             "Reset", kSecondary, 40);
  // The operation name holds letters outside ASCII and must match the component's spelling
  // exactly, so keep this file's encoding. The back button below uses the same string.
  reset.onClick.AddListener(quick, "playerRaceButtonSıfırlama");
  // The track card: the drawn track's outline (pressing it shows the lines
  // again), its name, and what the quick race says of it.
  Image& info = Panel(e, "levelInfo", *page.body, {{0.5f, 0.0f}, {155.0f, 30.0f}, {1010.0f, 240.0f}}, kCard);
  // The text component and QuickRaceTrack sit on the same card and follow the same quick race. The
  // track component is also given this one, so that it can refresh the lines when the level
  // changes.
  randomLevelBilgilendirme& about = info.gameObject().AddComponent<randomLevelBilgilendirme>();
  about.quickRace = &quick;
  Panel(e, "frame", info.gameObject(), {{0.0f, 0.5f}, {20.0f, 0.0f}, {330.0f, 210.0f}},
        Color{0.05f, 0.07f, 0.10f, 1.0f})
      .raycastTarget = false;
  // A picture is multiplied by its image's colour, so white leaves the outline's own colours as
  // drawn. At 320 x 200 inside the 330 x 210 frame, a border of 5 units shows on each side.
  Button& show =
      MakeButton(e, "level1_bttn", info.gameObject(), {{0.0f, 0.5f}, {25.0f, 0.0f}, {320.0f, 200.0f}}, "",
                 Color{1.0f, 1.0f, 1.0f, 1.0f}, 30);
  show.onClick.AddListener(about, "level1_bttn");
  // The picture and the name are left empty here. This component's Update fills them once the
  // quick race's level differs from the one last shown.
  QuickRaceTrack& track = info.gameObject().AddComponent<QuickRaceTrack>();
  track.quickRace = &quick;
  track.about = &about;
  track.picture = show.GetComponent<Image>();
  track.trackName =
      &Label(e, "trackName", info.gameObject(), {{0.0f, 1.0f}, {380.0f, -14.0f}, {600.0f, 56.0f}}, "", 44,
             TextAlign::MiddleLeft, kAccent);
  Ref<Text>* texts[] = {&about.level_spec_text0, &about.level_spec_text1, &about.level_spec_text2,
                        &about.level_spec_text3};
  // The lines are named from 0, unlike the free-ride ones, and the first is larger and brighter.
  // The fourth starts at -74 - 3 x 38 = -188 and ends at -226, inside the card's 240.
  for (int i = 0; i < 4; ++i)
    *texts[i] = &Label(e, "level_spec_text" + std::to_string(i), info.gameObject(),
                       {{0.0f, 1.0f}, {380.0f, -74.0f - 38.0f * static_cast<float>(i)}, {600.0f, 38.0f}}, "",
                       i ? 30 : 34, TextAlign::MiddleLeft, i ? kTextDim : kTextLight);
  // The opener calls the component alone. No listener added here activates the root, whereas the
  // back button below does hide it.
  opener.onClick.AddListener(quick, "mltpQuickRaceMenuEnable");
  Ref<GameObject> root = page.root;
  // Leaving runs the same operation as the Reset button, and it is added before the listener that
  // hides the page.
  page.back->onClick.AddListener(quick, "playerRaceButtonSıfırlama");
  page.back->onClick.AddListener([root] {
    if (root) root->SetActive(false);
  });
}

// Three cards, one per tournament, each in its cup's metal: the cup, the
// name, its difficulty in stars and, across the foot, that it opens later.
void BuildTournaments(Engine& e, GameObject& canvas, Button& opener) {
  // Everything on this page is drawn from the small table below. The cards have no buttons, so the
  // page's only control is the back button.
  SubMenu page = BuildSubMenu(e, canvas, "tournamentPanel", "Tournament", nullptr);
  tournament_menu& menu = page.root->AddComponent<tournament_menu>();
  struct Cup {
    const char* name;
    Color metal;
  } const cups[] = {{"Amateur", {0.80f, 0.50f, 0.25f, 1.0f}},
                    {"Professional", {0.80f, 0.82f, 0.86f, 1.0f}},
                    {"All-Star", {1.0f, 0.80f, 0.15f, 1.0f}}};
  // The index sets both the place and the difficulty, so the table must stay ordered from easiest
  // to hardest. The centres are -450, 0 and 450, which puts gaps of 30 between cards 420 wide.
  for (int i = 0; i < 3; ++i) {
    const Cup& cup = cups[i];
    Image& card =
        Panel(e, cup.name, *page.body,
              {{0.5f, 0.5f}, {-450.0f + 450.0f * static_cast<float>(i), -50.0f}, {420.0f, 560.0f}}, kCard);
    Panel(e, "band", card.gameObject(), {{0.5f, 1.0f}, {0.0f, 0.0f}, {420.0f, 10.0f}}, cup.metal);
    // A faint disc in the cup's metal, made before the cup so that it lies behind. Both are
    // centred 150 below the card's top: 40 + 220 / 2 and 60 + 180 / 2.
    Image& glow = Panel(e, "glow", card.gameObject(), {{0.5f, 1.0f}, {0.0f, -40.0f}, {220.0f, 220.0f}},
                        Color{cup.metal.r, cup.metal.g, cup.metal.b, 0.10f});
    glow.texture = IconImage(UiIcon::Coin);
    glow.raycastTarget = false;
    Image& trophy =
        Panel(e, "cup", card.gameObject(), {{0.5f, 1.0f}, {0.0f, -60.0f}, {180.0f, 180.0f}}, cup.metal);
    trophy.texture = IconImage(UiIcon::Trophy);
    trophy.raycastTarget = false;
    Label(e, "name", card.gameObject(), {{0.5f, 1.0f}, {0.0f, -280.0f}, {400.0f, 70.0f}}, cup.name, 46);
    for (int s = 0; s < 3; ++s) {
      // Card i has i + 1 gold stars and the rest are faint white: Amateur lights one, Professional
      // two and All-Star all three.
      Image& star = Panel(e, "star" + std::to_string(s + 1), card.gameObject(),
                          {{0.5f, 1.0f}, {-64.0f + 64.0f * static_cast<float>(s), -360.0f}, {56.0f, 56.0f}},
                          s <= i ? Color{1.0f, 0.80f, 0.15f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 0.18f});
      star.texture = IconImage(UiIcon::Star);
      star.raycastTarget = false;
    }
    Image& ribbon =
        Panel(e, "ribbon", card.gameObject(), {{0.5f, 0.0f}, {0.0f, 30.0f}, {360.0f, 70.0f}}, kPanel);
    ribbon.raycastTarget = false;
    Label(e, "state", ribbon.gameObject(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {340.0f, 60.0f}}, "Coming soon", 34,
          TextAlign::MiddleCenter, kTextDim);
  }
  opener.onClick.AddListener(menu, "mltpTournamentMenuEnable");
  Ref<GameObject> root = page.root;
  page.back->onClick.AddListener([root] {
    if (root) root->SetActive(false);
  });
}

}  // namespace

// Needs scene.multiplayerButton from BuildSideButtons. The two large buttons are made first
// because they serve as the openers passed to the quick race and tournament builders.
void BuildMultiplayerPanels(Engine& e, GameObject& canvas, MenuScene& scene) {
  SubMenu page = BuildSubMenu(e, canvas, "multiplayerPanel", "Multiplayer", nullptr);
  Button& quick = MakeButton(e, "mltpQuickRace", *page.body,
                             {{0.5f, 0.5f}, {-300.0f, -20.0f}, {500.0f, 300.0f}}, "Quick Race", kAccent, 56);
  Button& tournament =
      MakeButton(e, "mltpTournament", *page.body, {{0.5f, 0.5f}, {300.0f, -20.0f}, {500.0f, 300.0f}},
                 "Tournament", kSecondary, 56);
  Ref<GameObject> root = page.root;
  scene.multiplayerButton->onClick.AddListener([root] {
    if (root) root->SetActive(true);
  });
  page.back->onClick.AddListener([root] {
    if (root) root->SetActive(false);
  });
  // Both inner pages hang from the canvas, not from this page, and their back buttons hide only
  // their own root. The multiplayer page therefore stays active behind them and is there again
  // when they close.
  BuildQuickRace(e, canvas, quick);
  BuildTournaments(e, canvas, tournament);
}

}  // namespace moto
