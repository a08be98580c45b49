/*
 * Drives the career's level menu: it sums stars into packs, marks locked levels, turns pages,
 * fills the chosen level's panel and records the level to race. The current page lives in the
 * progress store as levelEkranYer, which pageManager reads too, so a new page must be stored
 * before FollowPage is called. Start takes the stars first, because pack totals, unlock checks and
 * lock marks are derived from them in that order.
 */
#include "menu/singleMenu_yonetim.h"

#include "menu/singleMenu_lvl_pnl_mngmt.h"
#include "online/SignInOtomatik.h"
#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

namespace {
// The page value of a closed level menu.
constexpr int kClosedPage = 99;

void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

singleMenu_yonetim::singleMenu_yonetim() {
  Expose("singleRaceMenuEnable", [this] { singleRaceMenuEnable(); });
  Expose("singleRaceMenuDisable", [this] { singleRaceMenuDisable(); });
  Expose("sol_ok", [this] { sol_ok(); });
  Expose("sag_ok", [this] { sag_ok(); });
  Expose("race_start", [this] { race_start(); });
  // n is captured by value, so each exposed entry keeps its own level number after the loop has
  // ended.
  for (int n = 1; n <= kLevels; ++n)
    Expose("level" + std::to_string(n) + "_bttn", [this, n] { levelButton(n); });
}

void singleMenu_yonetim::Start() {
  playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
  if (store) levelYildizSayilari = store->levelStars;
  CountPackStars();
  ShowLockMarks();
  if (!store) return;
  if (store->levelfinishToSingleRaceMenu) {
    // Back from a race: the flag keeps the page the player left.
    if (uimanager) uimanager->singleRaceButton();
    singleRaceMenuEnable();
    if (pageManager) pageManager->sub_pnl_mngmt();
    if (sosyalMenu) sosyalMenu->sosyalBtnDisable();
    // Cleared only after singleRaceMenuEnable, which reads it and would otherwise go back to page
    // 0. Left set, it would stop later openings from starting on page 0.
    store->levelfinishToSingleRaceMenu = false;
  }
  SetArrowsForPage(store->levelEkranYer);
}

void singleMenu_yonetim::Update() {
  playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
  const bool ownAccount = store && store->is_user_special_login;
  // Only on the main menu: the garage's page leaves the top bar in view,
  // and the button would take presses through it.
  Show(registerTop, !ownAccount && (!uimanager || uimanager->mainMenu));
  // levelButton decides about this panel only at a press; this check takes it away when the login
  // arrives while the menu is open.
  if (isSingleRaceMenuEnable && ownAccount) Show(registerMenu_obj, false);
}

// --- packs ----------------------------------------------------------------------

void singleMenu_yonetim::CountPackStars() {
  // Pointers to the separate members let one loop write them all. Each total restarts at 0, so a
  // repeated call does not add up twice.
  int* totals[] = {&LevelPacket1YildizToplam, &LevelPacket2YildizToplam, &LevelPacket3YildizToplam,
                   &LevelPacket4YildizToplam, &LevelPacket5YildizToplam};
  for (int pack = 0; pack < 5; ++pack) {
    *totals[pack] = 0;
    for (int i = 0; i < kLevelsPerPack; ++i) *totals[pack] += levelYildizSayilari[pack * kLevelsPerPack + i];
  }
  // A pack opens once the pack before it reached its threshold with at
  // least one star on each of its levels.
  const int thresholds[] = {levelPacket2Star, levelPacket3Star, levelPacket4Star, levelPacket5Star};
  bool* checks[] = {&YildizKontrolLevelPacket1, &YildizKontrolLevelPacket2, &YildizKontrolLevelPacket3,
                    &YildizKontrolLevelPacket4};
  // Index 0 judges pack 1 and thereby opens pack 2, which is why its threshold is
  // levelPacket2Star. Enough stars with one level still at 0 keep the next pack shut. Whether the
  // judged pack is itself open is not asked.
  for (int before = 0; before < 4; ++before) {
    bool everyLevel = true;
    for (int i = 0; i < kLevelsPerPack; ++i)
      everyLevel = everyLevel && levelYildizSayilari[before * 4 + i] >= 1;
    *checks[before] = *totals[before] >= thresholds[before] && everyLevel;
  }
}

int singleMenu_yonetim::packStarTotal(int pack) const {
  const int totals[] = {LevelPacket1YildizToplam, LevelPacket2YildizToplam, LevelPacket3YildizToplam,
                        LevelPacket4YildizToplam, LevelPacket5YildizToplam};
  return pack >= 1 && pack <= 5 ? totals[pack - 1] : 0;
}

// The checks are shifted by one: pack 1 is open from the start, and pack 2 depends on
// YildizKontrolLevelPacket1. A number outside 1-5 counts as locked, and the range test comes first
// so that the array is not read beyond its ends.
bool singleMenu_yonetim::packUnlocked(int pack) const {
  const bool checks[] = {true, YildizKontrolLevelPacket1, YildizKontrolLevelPacket2,
                         YildizKontrolLevelPacket3, YildizKontrolLevelPacket4};
  return pack >= 1 && pack <= 5 && checks[pack - 1];
}

void singleMenu_yonetim::ShowLockMarks() {
  // Levels count from 1, marks from 0. With four levels to a pack, level 4 gives 3 / 4 + 1 = 1 and
  // level 5 gives 4 / 4 + 1 = 2.
  for (int level = 1; level <= kLevels; ++level)
    Show(levelLockMarks[level - 1], !packUnlocked((level - 1) / kLevelsPerPack + 1));
}

// --- opening, closing, pages ------------------------------------------------------

void singleMenu_yonetim::singleRaceMenuEnable() {
  // This holds when there is no store; with one, SetArrowsForPage decides again below and hides
  // the arrow on page 1.
  Show(sagOk, true);
  Show(lvl_panel, true);
  isSingleRaceMenuEnable = true;
  playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
  if (store && !store->levelfinishToSingleRaceMenu) store->levelEkranYer = 0;
  if (store) SetArrowsForPage(store->levelEkranYer);
  FollowPage();
}

void singleMenu_yonetim::singleRaceMenuDisable() {
  Show(solOk, false);
  Show(sagOk, false);
  Show(lvl_panel, false);
  Show(lvl_bilgilendirme_pnl, false);
  Show(registerMenu_obj, false);
  isSingleRaceMenuEnable = false;
  // sub_pnl_mngmt ignores this value, so the sub-panels keep their state while the menu is closed.
  if (playerPrefsDegerleri* store = playerPrefsDegerleri::control.get()) store->levelEkranYer = kClosedPage;
}

void singleMenu_yonetim::sol_ok() {
  playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
  if (!store) return;
  // Lowered first, since the arrow test and FollowPage both read the new value: from page 1 it
  // becomes 0, the left arrow goes and the first sub-panel shows.
  --store->levelEkranYer;
  Show(sagOk, true);
  Show(lvl_bilgilendirme_pnl, false);
  if (store->levelEkranYer == 0) Show(solOk, false);
  FollowPage();
}

void singleMenu_yonetim::sag_ok() {
  playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
  if (!store) return;
  ++store->levelEkranYer;
  Show(solOk, true);
  Show(lvl_bilgilendirme_pnl, false);
  // Going from page 0 to 1 ends here with only the left arrow shown, as SetArrowsForPage would
  // leave it.
  if (store->levelEkranYer != 0) Show(sagOk, false);
  FollowPage();
}

// Pages other than 0 and 1, such as the closed value 99, leave both arrows as they are.
void singleMenu_yonetim::SetArrowsForPage(int page) {
  if (page == 0) {
    Show(sagOk, true);
    Show(solOk, false);
  } else if (page == 1) {
    Show(solOk, true);
    Show(sagOk, false);
  }
}

void singleMenu_yonetim::FollowPage() {
  if (pageManager) pageManager->sub_pnl_mngmt();
}

// --- a level's information panel ----------------------------------------------------

void singleMenu_yonetim::levelButton(int n) {
  if (n < 1 || n > kLevels) return;
  // Kept for race_start, so the level pressed last is the one raced.
  levelnumber = n;
  Show(lvl_bilgilendirme_pnl, true);
  if (level_spec_text0) level_spec_text0->text = "LEVEL" + std::to_string(n);
  // The texts lie three to a level in one array: level 2 uses entries 3, 4 and 5.
  for (int i = 0; i < 3; ++i)
    if (level_spec_text[i]) level_spec_text[i]->text = LevelBilgilendirmeTxtArray[3 * (n - 1) + i];
  Show(lvl_bilgilendirme_pnl, true);
  if (SignInOtomatik* online = SignInOtomatik::signOtomatik.get()) online->showLeaderBoardLevel(n);
  liderboardTextAyarlama(n);
  // Levels 1-9 show this panel unless the store reports an own-account login; higher levels leave
  // it unchanged.
  if (n <= 9) {
    playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
    Show(registerMenu_obj, !(store && store->is_user_special_login));
  }
}

// Level n's rows start at kRows * (n - 1) in the flat arrays. Until liderboardSayac reaches 1 for
// the level, each row shows its number with the default name, and the default time.
void singleMenu_yonetim::liderboardTextAyarlama(int levelnumarasi) {
  if (levelnumarasi < 1 || levelnumarasi > kLevels) return;
  const SignInOtomatik* online = SignInOtomatik::signOtomatik.get();
  const int base = kRows * (levelnumarasi - 1);
  // The null test comes first, and the arrays behind online are read below only when this is true.
  const bool delivered = online && online->liderboardSayac[levelnumarasi - 1] >= 1;
  for (int i = 0; i < kRows; ++i) {
    const std::string name =
        delivered ? online->leaderBoardTxt[base + i] : std::to_string(i + 1) + defaultBirinciIsim;
    // A time the service rode again carries a check mark.
    const std::string time = delivered ? online->leaderBoardSureTxt[base + i] +
                                             (online->leaderBoardVerified[base + i] ? " \u2713" : "")
                                       : defaultBirinciDerece;
    if (liderboardisim[i]) liderboardisim[i]->text = name;
    if (liderboardderece[i]) liderboardderece[i]->text = time;
  }
}

void singleMenu_yonetim::race_start() {
  // The menu scene's level loader sees raceControl on its next frame.
  engine().prefs().SetInt(prefkeys::kSecilenLevel, levelnumber);
  engine().prefs().SetInt(prefkeys::kRace, 1);
  if (playerPrefsDegerleri* store = playerPrefsDegerleri::control.get()) {
    store->secilenLevel = levelnumber;
    // Set after secilenLevel, so the level is in place once the flag is seen. Without a store only
    // the two preferences are written.
    store->raceControl = 1;
  }
}

}  // namespace moto
