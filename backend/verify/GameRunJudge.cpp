/*
 * Turns a submitted replay into a judgement: the bytes are decoded, checked against the claimed
 * level, and only then ridden again within a CPU time limit. The ride's verdict is translated to
 * the back-end's own outcome, so callers need not know the game's verdict kinds.
 */
#include "backend/verify/GameRunJudge.h"

#include "app/ReplayRuns.h"
#include "platform/core/Assets.h"
#include "progress/GameCatalogue.h"
#include "replay/ReplayFile.h"

namespace moto::backend {

namespace {

using Outcome = RunJudgement::Outcome;

// NoRide is reported as UnknownLevel. A value outside the enum falls past the switch to Differs,
// so it cannot count as a match.
Outcome OutcomeOf(VerdictKind kind) {
  switch (kind) {
    case VerdictKind::Matches:
      return Outcome::Matches;
    case VerdictKind::OtherSimulation:
      return Outcome::OtherSimulation;
    case VerdictKind::UnknownLevel:
    case VerdictKind::NoRide:
      return Outcome::UnknownLevel;
    case VerdictKind::Differs:
      return Outcome::Differs;
    case VerdictKind::OverBudget:
      return Outcome::OverBudget;
  }
  return Outcome::Differs;
}

RunJudgement Refuse(Outcome outcome, std::string reason) {
  RunJudgement j;
  j.outcome = outcome;
  j.reason = std::move(reason);
  return j;
}

}  // namespace

GameRunJudge::GameRunJudge() {
  AssetsDir();
  GameCatalogue();
}

// The cheap refusals come first: an unreadable file, another level than the
// one claimed, a run that does not finish; only then the ride.
RunJudgement GameRunJudge::Judge(std::string_view bytes, const std::string& scene, double cpuSeconds) {
  std::string error;
  const std::optional<replay::Replay> run = replay::Decode(bytes, &error);
  if (!run) return Refuse(Outcome::Malformed, "The replay cannot be read: " + error + ".");
  // The level name comes from the submitted file, so at most 40 characters of it are put in the
  // reason.
  if (run->info.level != scene)
    return Refuse(Outcome::UnknownLevel,
                  "The replay was recorded on " + run->info.level.substr(0, 40) + ", not on " + scene + ".");
  if (!run->info.finished) return Refuse(Outcome::Malformed, "The replay is of a run that did not finish.");
  const ReplayVerdict verdict = VerifyReplay(*run, VerifyLimits{cpuSeconds});
  // Refuse() only fills in outcome and reason, so it also builds the judgement of a matching run.
  // The ridden time is added for every verdict.
  RunJudgement j = Refuse(OutcomeOf(verdict.kind), verdict.reason);
  j.time = verdict.time;
  return j;
}

}  // namespace moto::backend
