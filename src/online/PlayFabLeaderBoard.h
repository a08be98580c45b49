// A small three-row panel of the first level's leaderboard (first, second,
// third place). It shows the result of the fetch before the one it starts,
// so the rows lag one press behind.
#pragma once

#include "online/LeaderboardTable.h"
#include "platform/core/Component.h"
#include "platform/online/BackendClient.h"
#include "platform/ui/Text.h"

namespace moto {

class PlayFabLeaderBoard : public Behaviour {
 public:
  PlayFabLeaderBoard();

  Ref<Text> birinci;
  Ref<Text> ikinci;
  Ref<Text> ucuncu;
  LeaderboardTable LeaderboardHighScores;

  void refreshLeaderboard();
  void ConstructLeaderboard(const online::LeaderboardReply& reply);
  void OnPlayFabError(const online::ServiceError& error);
  void showLeaderBoard();
};

}  // namespace moto
