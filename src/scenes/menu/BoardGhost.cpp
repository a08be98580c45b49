/*
 * Turns a row of the shown leaderboard into a ghost to race against or a run to watch. A choice
 * passes through ChooseRow to Fetch, whose reply goes to Take for the checks that need only the
 * bytes; a later Update then calls Trace, and only a successful trace fills ghost_, which is what
 * ready() reports. run_ and ghost_ are cleared together at each new choice, and asked_ numbers the
 * choices so that a late reply finds its number outdated and is dropped.
 */
#include "scenes/menu/BoardGhost.h"

#include <utility>

#include "common/TimeText.h"
#include "menu/localisation/LocalisedTexts.h"
#include "menu/singleMenu_yonetim.h"
#include "online/SignInOtomatik.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/online/BackendSystem.h"
#include "race/WatchMode.h"
#include "replay/ReplaySystem.h"
#include "replay/SimulationVersion.h"

namespace moto {

namespace {
constexpr int kLevels = 20;
std::string CareerScene(int level) { return "lvl" + std::to_string(level); }
}  // namespace

BoardGhost::BoardGhost() {
  // The lambda takes row by value, since the loop variable is gone by the time a button calls it.
  for (int row = 0; row < kRows; ++row) Expose("Row" + std::to_string(row), [this, row] { ChooseRow(row); });
  Expose("Open", [this] { Open(); });
  // Adding kRows before the remainder keeps the index from going negative: from row 0, (0 + 10 -
  // 1) % 10 gives row 9.
  Expose("Previous", [this] { ChooseRow((row_ + kRows - 1) % kRows); });
  Expose("Next", [this] { ChooseRow((row_ + 1) % kRows); });
  Expose("RaceGhost", [this] { RaceGhost(); });
  Expose("WatchGhost", [this] { WatchGhost(); });
  Expose("Close", [this] { Close(); });
}

// Back in the menu, races ride against the player's own best again.
void BoardGhost::Start() {
  replay::ReplaySystem::Of(engine()).boardGhost.reset();
  Close();
}

void BoardGhost::Update() {
  // Tracing comes before the button checks, so the race and watch buttons appear in the same frame
  // the ghost becomes ready.
  if (tracePending_) Trace();
  if (openButton && openButton->activeSelf() != BoardHasRun()) openButton->SetActive(BoardHasRun());
  if (raceButton && raceButton->activeSelf() != ready()) raceButton->SetActive(ready());
  if (watchButton && watchButton->activeSelf() != ready()) watchButton->SetActive(ready());
}

bool BoardGhost::BoardHasRun() const {
  const int level = menu ? menu->levelnumber : 0;
  const SignInOtomatik* online = SignInOtomatik::signOtomatik.get();
  // Without the online component the loop ends at once and the board counts as having no run.
  for (int row = 0; online && row < kRows; ++row)
    if (!online->VerifiedRowPlayer(level, row).empty()) return true;
  return false;
}

void BoardGhost::Open() {
  const int level = menu ? menu->levelnumber : 0;
  const SignInOtomatik* online = SignInOtomatik::signOtomatik.get();
  // The scan stops at the last row at the latest, so first stays a valid index; the test after it
  // tells a verified last row from none found, which falls back to row 0.
  int first = 0;
  while (online && first < kRows - 1 && online->VerifiedRowPlayer(level, first).empty()) ++first;
  ChooseRow(online && !online->VerifiedRowPlayer(level, first).empty() ? first : 0);
}

void BoardGhost::ChooseRow(int row) {
  const int level = menu ? menu->levelnumber : 0;
  // Stored even for a row without a verified time, so that Previous and Next step on from it.
  row_ = row;
  const SignInOtomatik* online = SignInOtomatik::signOtomatik.get();
  const std::string player = online ? online->VerifiedRowPlayer(level, row) : std::string();
  if (player.empty()) {
    if (card) card->SetActive(true);
    if (title) title->text = std::to_string(row + 1);
    run_.reset();
    ghost_.reset();
    // Outdates a fetch still under way, whose reply would otherwise fill the card for a row no
    // longer chosen.
    ++asked_;
    return Say("Only a time marked \u2713 has its run kept");
  }
  // The boards lie end to end, kRows entries per level from level 1: level 3, row 4 is 10 * 2 + 4
  // = 24.
  const std::size_t slot = std::size_t(kRows) * std::size_t(level - 1) + std::size_t(row);
  Fetch(level, player, online->leaderBoardTxt[slot] + " " + online->leaderBoardSureTxt[slot]);
}

void BoardGhost::Fetch(int level, const std::string& playerId, const std::string& name) {
  // Both callbacks keep this number and compare it with asked_ when they run; any newer choice, or
  // Close, has moved asked_ on by then.
  const unsigned asked = ++asked_;
  run_.reset();
  ghost_.reset();
  tracePending_ = false;
  if (card) card->SetActive(true);
  if (title) title->text = name;
  BackendSystem* backend = engine().GetSystem<BackendSystem>();
  if (!backend || level < 1 || level > kLevels) return Say("The boards are not reachable now");
  Say("Fetching the run...");
  // The callbacks test this Ref before touching a member, as the reply can come at any later time.
  Ref<BoardGhost> self(this);
  backend->client().GetRun(
      online::RunRequest{"level" + std::to_string(level), playerId},
      [self, asked, level](const online::RunReply& reply) {
        if (self && self->asked_ == asked) self->Take(level, reply.replay);
      },
      [self, asked](const online::ServiceError& error) {
        if (!self || self->asked_ != asked) return;
        Log::Warning("leaderboard ghost not fetched: " + error.message);
        self->Say("The run could not be fetched");
      });
}

// What can be told from the file alone is checked here; the level's build
// and the time are checked by riding it.
void BoardGhost::Take(int level, std::string_view bytes) {
  // Cleared here as well as in Fetch, because Take is public and can be handed bytes directly; a
  // failed check then leaves no earlier run behind.
  run_.reset();
  ghost_.reset();
  // Kept with the run, since the menu's levelnumber can change before RaceGhost needs it.
  level_ = level;
  std::string error;
  std::optional<replay::Replay> run = replay::Decode(bytes, &error);
  if (!run) {
    Log::Warning("leaderboard ghost unreadable: " + error);
    return Say("The run cannot be read");
  }
  if (run->info.simVersion != replay::kSimulationVersion)
    return Say("This run was made by a game whose race differs from this one");
  if (run->info.level != CareerScene(level))
    return Say("This run is of " + run->info.level + ", not of level " + std::to_string(level));
  if (!run->info.finished) return Say("This run does not reach the finish");
  run_ = std::move(run);
  tracePending_ = true;
  Say("Riding the run once to trace its ghost...");
}

void BoardGhost::Trace() {
  tracePending_ = false;
  const replay::ReplaySystem& replays = replay::ReplaySystem::Of(engine());
  // traceRun is a hook that may be unset; ghost_ then stays empty and both buttons stay hidden.
  if (!run_ || !replays.traceRun) return Say("Ghosts cannot be traced here");
  std::string why;
  std::optional<replay::GhostTrack> ghost = replays.traceRun(*run_, &why);
  if (!ghost) {
    Log::Warning("leaderboard ghost refused: " + why);
    run_.reset();
    // The judge's finding in the player's language, after the line that introduces it.
    return Say(LocalisedTexts::InChosenLanguage(engine(), "This run does not ride here as it claims:") + " " +
               LocalisedTexts::InChosenLanguage(engine(), why));
  }
  ghost_ = std::move(ghost);
  Say("Ghost ready: " + FormatRaceTime(run_->info.raceTime));
}

bool BoardGhost::RaceGhost() {
  if (!ghost_ || !run_) return false;
  replay::ReplaySystem::Of(engine()).boardGhost = ghost_;
  if (singleMenu_yonetim* m = menu.get()) {
    // The menu may show another level by now, so it is put back to the ghost's level before the
    // race starts.
    m->levelnumber = level_;
    m->race_start();
    return true;
  }
  // With no menu to start the race, the level's scene is loaded directly.
  return engine().scenes().LoadScene(CareerScene(level_));
}

bool BoardGhost::WatchGhost() { return run_ && ghost_ && WatchRun(engine(), *run_); }

void BoardGhost::Close() {
  // Closing counts as a new choice: a reply still on its way is dropped, and a trace not yet begun
  // is called off.
  ++asked_;
  tracePending_ = false;
  if (card) card->SetActive(false);
}

// The menu's LocalisedTexts shows the line in the chosen language (the
// language document holds every line said here, numbers as placeholders).
void BoardGhost::Say(const std::string& line) {
  if (status) status->text = line;
}

}  // namespace moto
