// SignInOtomatik, leaderboards: the timed fetches of the level boards, the
// menu's row texts, the cache file of those texts and the advertising switch.
#include <cstdint>

#include "common/TimeText.h"
#include "online/SignInOtomatik.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "progress/PrefKeys.h"
#include "progress/SaveFiles.h"
#include "progress/liderboardText.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

namespace {

// Has to agree with the 20-element per-level arrays in the class; levels are counted from 1 and
// stored at level - 1.
constexpr int kLevels = 20;
// Serves both as the number of entries requested per board and as the stride of the flat text
// arrays, so 20 levels of 10 rows fill exactly 200 slots. Changing it means resizing those arrays
// too.
constexpr int kRows = 10;
// s of signed-in time between two writes of the cache file.
constexpr float kCacheWriteInterval = 300.0f;

std::string LevelStatistic(int n) { return "level" + std::to_string(n); }

}  // namespace

// Level k is due at 10 + 20(k - 1) s and then every repeatTimer; the cache
// file follows every 300 s.
void SignInOtomatik::RunRefreshSchedule() {
  // Nothing else here moves this clock, so the schedule advances only on frames that call this
  // function.
  time += engine().time().deltaTime;
  for (int k = 1; k <= kLevels; ++k) {
    if (time >= getleaderboardSayac[k - 1]) {
      refreshLeaderboardlevel(k);
      // The due time moves on from its old value, not from the current time, so late frames don't
      // shift the spacing between levels. Level 3, due at 50 s, is next due at 650 s with the
      // default repeatTimer, whether or not the fetch succeeds.
      getleaderboardSayac[k - 1] += repeatTimer;
    }
  }
  // With sayan starting at 1, the first write comes just past 300 s and the second just past 600
  // s.
  if (time > kCacheWriteInterval * float(sayan)) {
    SaveLiderBoard();
    ++sayan;
  }
}

void SignInOtomatik::refreshLeaderboardlevel(int levelnumber) {
  // An out-of-range level is treated like a missing backend. The reply handler relies on this
  // check, since ConstructLevel indexes its arrays with the same number unchecked.
  BackendClient* backend = levelnumber >= 1 && levelnumber <= kLevels ? Backend() : nullptr;
  if (!backend) return;
  Ref<SignInOtomatik> self(this);
  backend->GetLeaderboard(
      online::LeaderboardRequest{LevelStatistic(levelnumber), 0, kRows},
      [self, levelnumber](const online::LeaderboardReply& reply) {
        if (self) self->ConstructLevel(levelnumber, reply);
      },
      [](const online::ServiceError&) {});  // the schedule's next turn tries again
}

// A name met twice ends the pass: the rows before it stay.
void SignInOtomatik::ConstructLevel(int levelnumber, const online::LeaderboardReply& reply) {
  LeaderboardTable& table = LeaderboardLevel[levelnumber - 1];
  std::vector<bool>& verified = LeaderboardVerified[levelnumber - 1];
  std::vector<std::string>& players = LeaderboardPlayers[levelnumber - 1];
  // The three containers are cleared and filled in step, so index k means the same row in each.
  table.Clear();
  verified.clear();
  players.clear();
  for (const online::LeaderboardEntry& entry : reply.entries) {
    const bool named = entry.displayName && !entry.displayName->empty();
    const std::uint32_t value = static_cast<std::uint32_t>(entry.value);
    // The player id stands in for a missing or empty display name. Returning before the two
    // push_backs keeps the flags and ids aligned with the table when Add refuses a row.
    if (!table.Add(named ? *entry.displayName : entry.playerId, value)) return;
    verified.push_back(entry.verified);
    players.push_back(entry.playerId);
    if (named) {
      // Not reset with the table, so the count keeps growing over repeated fetches of the level.
      ++liderboardSayac[levelnumber - 1];
      engine().prefs().SetInt(prefkeys::kLiderboardLevelPrefix + std::to_string(levelnumber), 1);
    }
  }
}

// Turns the last fetched table into menu texts. An empty table leaves the level's slots untouched,
// so texts loaded from the cache stay until a fetch has delivered rows.
void SignInOtomatik::showLeaderBoardLevel(int levelnumber) {
  if (!SignedIn() || levelnumber < 1 || levelnumber > kLevels) return;
  const LeaderboardTable& table = LeaderboardLevel[levelnumber - 1];
  for (std::size_t k = 0; k < table.size() && k < std::size_t(kRows); ++k) {
    // Level 3, row index 0 lands in slot 20, and its text starts with rank 1.
    const std::size_t slot = std::size_t(kRows) * std::size_t(levelnumber - 1) + k;
    leaderBoardTxt[slot] = std::to_string(k + 1) + " " + table[k].first;
    // The value is the negated time; read as signed, negated back.
    const std::int64_t hundredths = -std::int64_t(static_cast<std::int32_t>(table[k].second));
    // A time of 4512 hundredths arrives as -4512, is held unsigned as 4294962784, and comes back
    // here as 4512. Widening to 64 bits before negating keeps even the smallest 32-bit value from
    // overflowing.
    leaderBoardSureTxt[slot] = FormatLeaderboardTime(hundredths);
    const std::vector<bool>& verified = LeaderboardVerified[levelnumber - 1];
    leaderBoardVerified[slot] = k < verified.size() && verified[k];
  }
}

// Answers from the last fetch, not from leaderBoardVerified, so a row marked from the cache yields
// "" until its level has been fetched.
std::string SignInOtomatik::VerifiedRowPlayer(int level, int row) const {
  // A negative row must be rejected before the cast to size_t; too large a row is caught by the
  // size checks below.
  if (level < 1 || level > kLevels || row < 0) return {};
  const std::vector<bool>& verified = LeaderboardVerified[level - 1];
  const std::vector<std::string>& players = LeaderboardPlayers[level - 1];
  const auto k = static_cast<std::size_t>(row);
  return k < verified.size() && k < players.size() && verified[k] ? players[k] : std::string();
}

// Takes a positive time in hundredths, unlike the negated board values, and uses the same
// formatter as the rows.
std::string SignInOtomatik::levelZamanDakikaSaniyeCevrim(int currentLevelTime) {
  return FormatLeaderboardTime(currentLevelTime);
}

// A row whose time the service rode again keeps its mark in the cache file
// after its time text; files written before the mark existed read as unmarked.
constexpr std::string_view kVerifiedMark = " \u2713";

// An empty result means there is no data folder; saving and loading then both do nothing.
std::string SignInOtomatik::LeaderboardCachePath() const {
  const std::string& dir = engine().persistentDataPath();
  return dir.empty() ? std::string() : dir + kLeaderboardCacheFileName;
}

void SignInOtomatik::SaveLiderBoard() {
  const std::string path = LeaderboardCachePath();
  if (path.empty()) return;
  liderboardText record;
  record.names = leaderBoardTxt;
  record.times = leaderBoardSureTxt;
  // The mark goes onto the record's copy only. Appending it to leaderBoardSureTxt would show it in
  // the menu and add another with each save.
  for (std::size_t slot = 0; slot < record.times.size(); ++slot)
    if (leaderBoardVerified[slot] && !record.times[slot].empty()) record.times[slot] += kVerifiedMark;
  if (!WriteFileAtomic(path, record.Encode()))
    Log::Error("leaderboards: cannot write " + path + "; the previous cache is kept");
}

// A cache that cannot be read is kept aside; the menu then starts without
// texts until the first fetches.
void SignInOtomatik::LoadLiderBoardData() {
  const std::string path = LeaderboardCachePath();
  if (path.empty() || !FileExists(path)) return;
  // Used when ReadFile yields nothing, as Decode, which takes the error string, is then not
  // called.
  std::string error = "the file cannot be read";
  const auto bytes = ReadFile(path);
  const auto record = bytes ? liderboardText::Decode(*bytes, &error) : std::nullopt;
  if (!record) {
    const std::string aside = KeepDamagedFile(path);
    Log::Error(Str("leaderboards: ", path, " is damaged (", error, "); ",
                   aside.empty() ? std::string("it could not be moved aside") : "kept as " + aside,
                   "; starting without cached texts"));
    return;
  }
  leaderBoardTxt = record->names;
  leaderBoardSureTxt = record->times;
  for (std::size_t slot = 0; slot < leaderBoardSureTxt.size(); ++slot) {
    std::string& time = leaderBoardSureTxt[slot];
    // Sets every slot's flag, then strips the mark by its length in bytes, so the texts in memory
    // are again as they were before saving.
    leaderBoardVerified[slot] = time.ends_with(kVerifiedMark);
    if (leaderBoardVerified[slot]) time.resize(time.size() - kVerifiedMark.size());
  }
}

// Requests just the top entry of "BestTime", whose value serves as the advertising switch.
void SignInOtomatik::adsDatafromLeaderBoard() {
  BackendClient* backend = SignedIn() ? Backend() : nullptr;
  if (!backend) return;
  backend->GetLeaderboard(
      online::LeaderboardRequest{"BestTime", 0, 1},
      [self = Ref<SignInOtomatik>(this)](const online::LeaderboardReply& reply) {
        if (self) self->ConstructLeaderboardforAds(reply);
      },
      [](const online::ServiceError&) {});
}

void SignInOtomatik::ConstructLeaderboardforAds(const online::LeaderboardReply& reply) {
  playerPrefsDegerleri* store = Store();
  if (!store) return;
  // An empty reply leaves the store's value as it was.
  for (const online::LeaderboardEntry& entry : reply.entries) store->adsControlfromPlayFab = entry.value;
}

// Writes to the same statistic that adsDatafromLeaderBoard reads.
void SignInOtomatik::UpdateADsDataStatistic() {
  if (!SignedIn()) return;
  UpdateStatistic("BestTime", 0);
}

void SignInOtomatik::SubmitRun(int levelnumber, const std::string& replay) {
  if (BackendClient* backend = SignedIn() ? Backend() : nullptr)
    backend->SubmitRun(
        online::RunSubmitRequest{levelnumber, replay}, [](const online::RunSubmitReply&) {},
        [](const online::ServiceError&) {});
}

// Doesn't check for a sign-in itself; UpdateADsDataStatistic does so before calling.
void SignInOtomatik::UpdateStatistic(const std::string& name, int value) {
  if (BackendClient* backend = Backend())
    backend->UpdateStatistics(
        online::StatisticsRequest{{online::StatisticUpdate{name, value}}}, [](const online::NoReply&) {},
        [](const online::ServiceError&) {});
}

}  // namespace moto
