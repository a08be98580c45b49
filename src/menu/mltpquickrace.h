// The quick race: a four-seat ready screen; when all four are ready it loads
// the race level drawn when the menu opened.
#pragma once

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class mltpquickrace : public Behaviour {
 public:
  Ref<GameObject> mltp_player1_pnl, mltp_player2_pnl, mltp_player3_pnl, mltp_player4_pnl;
  bool quickRaceBaslamaCOntrol = false;
  bool isPlayer1Ready = false, isPlayer2Ready = false, isPlayer3Ready = false, isPlayer4Ready = false;
  int randomLevel = 0;  // 1-20

  mltpquickrace();
  void Update() override;
  void mltpQuickRaceMenuEnable();
  void playerRaceBttnClrChng(int panel);
  void playerRaceButtonSifirlama();
  void race_start(int levelnumber);

 private:
  void ColourReadyButton(const Ref<GameObject>& panel, const Color& colour);

  bool missingSceneLogged_ = false;
};

}  // namespace moto
