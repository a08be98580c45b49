/*
 * Fetches the top three of "level1" into a table and writes that table into three text rows. The
 * fetch and the display meet only in LeaderboardHighScores: the reply handler refills it, and
 * showLeaderBoard reads whatever it holds at that moment.
 */
#include "online/PlayFabLeaderBoard.h"

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/online/BackendSystem.h"
#include "progress/PrefKeys.h"

namespace moto {

namespace {
constexpr int kRows = 3;
}

PlayFabLeaderBoard::PlayFabLeaderBoard() {
  Expose("refreshLeaderboard", [this] { refreshLeaderboard(); });
  Expose("showLeaderBoard", [this] { showLeaderBoard(); });
}

void PlayFabLeaderBoard::refreshLeaderboard() {
  auto* system = engine().GetSystem<BackendSystem>();
  if (!system) return;
  // The reply handlers hold this reference and test it, so a reply that arrives after the panel is
  // gone is dropped.
  Ref<PlayFabLeaderBoard> self(this);
  system->client().GetLeaderboard(
      online::LeaderboardRequest{"level1", 0, kRows},
      [self](const online::LeaderboardReply& reply) {
        if (self) self->ConstructLeaderboard(reply);
      },
      [self](const online::ServiceError& error) {
        if (self) self->OnPlayFabError(error);
      });
}

void PlayFabLeaderBoard::ConstructLeaderboard(const online::LeaderboardReply& reply) {
  LeaderboardHighScores.Clear();
  for (const online::LeaderboardEntry& entry : reply.entries) {
    // The cast keeps the 32-bit pattern: a statistic of -1 would be shown as 4294967295, while the
    // log lines print the value as received.
    const std::uint32_t value = static_cast<std::uint32_t>(entry.value);
    if (entry.displayName && !entry.displayName->empty()) {
      if (!LeaderboardHighScores.Add(*entry.displayName, value)) return;  // a name met twice ends the pass
      Log::Info(Str("DisplayName", *entry.displayName, " ", entry.value));
    } else {
      if (!LeaderboardHighScores.Add(entry.playerId, value)) return;
      Log::Info(Str("PlayfabID", entry.playerId, " ", entry.value));
    }
  }
}

void PlayFabLeaderBoard::OnPlayFabError(const online::ServiceError& error) {
  Log::Info("Got an error: " + error.message);
}

void PlayFabLeaderBoard::showLeaderBoard() {
  if (engine().prefs().GetInt(prefkeys::kPlayfabLogin) != 1) return;
  refreshLeaderboard();
  Text* rows[kRows] = {birinci.get(), ikinci.get(), ucuncu.get()};
  // Rows beyond the table's size keep their text: with two entries the third row is not cleared.
  // Ranks are counted from 1, so index 0 is written as "1 name value".
  for (std::size_t i = 0; i < LeaderboardHighScores.size() && i < std::size_t(kRows); ++i) {
    const auto& [key, value] = LeaderboardHighScores[i];
    if (rows[i]) rows[i]->text = Str(i + 1, " ", key, " ", value);
    if (i == 0) Log::Info("refreshleaderboard inc=0");
  }
}

}  // namespace moto
