// The career level menu: two pages of ten level buttons, the chosen level's
// information panel with its ten leaderboard rows, the level packs' star
// checks and the race start through the progress store.
#pragma once

#include <array>
#include <string>

#include "menu/UIManager.h"
#include "menu/sosyalMenuBtnYonetim.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace moto {

class singleMenu_lvl_pnl_mngmt;

class singleMenu_yonetim : public Behaviour {
 public:
  static constexpr int kLevels = 20;
  static constexpr int kLevelsPerPack = 4;
  static constexpr int kRows = 10;

  singleMenu_yonetim();

  int levelnumber = 1;
  Ref<UIManager> uimanager;
  Ref<GameObject> solOk, sagOk;
  Ref<GameObject> lvl_panel;
  Ref<GameObject> lvl_bilgilendirme_pnl;
  Ref<GameObject> registerMenu_obj;
  Ref<GameObject> registerTop;
  Ref<Text> level_spec_text0;
  std::array<int, kLevels> levelYildizSayilari{};
  int LevelPacket1YildizToplam = 0, LevelPacket2YildizToplam = 0, LevelPacket3YildizToplam = 0,
      LevelPacket4YildizToplam = 0, LevelPacket5YildizToplam = 0;
  bool YildizKontrolLevelPacket1 = false, YildizKontrolLevelPacket2 = false,
       YildizKontrolLevelPacket3 = false, YildizKontrolLevelPacket4 = false;
  bool isSingleRaceMenuEnable = false;
  std::array<std::string, 3 * kLevels> LevelBilgilendirmeTxtArray;
  std::array<Ref<Text>, 3> level_spec_text;
  std::string defaultBirinciIsim;
  std::string defaultBirinciDerece;
  Ref<sosyalMenuBtnYonetim> sosyalMenu;
  int levelPacket2Star = 0, levelPacket3Star = 0, levelPacket4Star = 0, levelPacket5Star = 0;
  std::array<Ref<Text>, kRows> liderboardisim, liderboardderece;

  // The locked look of the packs 2-5: one mark per level button, shown while
  // the pack's star check fails (index level - 1; pack 1 has none). The
  // buttons stay pressable.
  std::array<Ref<GameObject>, kLevels> levelLockMarks;
  Ref<singleMenu_lvl_pnl_mngmt> pageManager;

  void Start() override;
  void Update() override;

  void singleRaceMenuEnable();
  void singleRaceMenuDisable();
  void sol_ok();
  void sag_ok();
  void levelButton(int n);  // level1_bttn ... level20_bttn
  void liderboardTextAyarlama(int levelnumarasi);
  void race_start();

  int packStarTotal(int pack) const;  // pack 1-5
  bool packUnlocked(int pack) const;  // pack 1 always; 2-5 by their star check

 private:
  void CountPackStars();
  void ShowLockMarks();
  void SetArrowsForPage(int page);
  void FollowPage();
};

}  // namespace moto
