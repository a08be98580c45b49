/*
 * Carries out the service's calls on accounts, boards, player data and runs, checking input before
 * it reaches the store. Login and Register hand out a ticket, and Authenticate turns that ticket
 * into the Caller which the player calls take as already proven. Calls without a Caller, such as
 * SetStatistic and SetBanned, do not ask who is calling, so their user must decide that. Store
 * work runs inside Guard, which turns exceptions into an error result. Two caches, tickets_ and
 * pages_, spare the store repeated reads. The clock counts microseconds, while ticket expiry is
 * kept in seconds.
 */
#include "backend/core/ServiceCore.h"

#include <chrono>
#include <cstdio>

#include "backend/core/RunJudge.h"
#include "backend/core/SecretTokens.h"
#include "backend/core/WireFormat.h"

namespace moto::backend {

namespace {

std::int64_t WallClockMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Changes only ASCII letters and ignores the locale, so "Rider7" becomes "rider7" and other bytes
// stay as they are. Register stores this form as the key, and Login and FindPlayerId must build
// theirs the same way to find the account.
std::string LowerCase(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The refusal a judgement is answered with; its reason goes in the details.
ServiceError RunRefusal(const RunJudgement& j) {
  using Outcome = RunJudgement::Outcome;
  // Matches shares the default only to complete the switch; SubmitRun calls this for the other
  // outcomes.
  ErrorCode code = ErrorCode::RunMalformed;
  switch (j.outcome) {
    case Outcome::Malformed:
    case Outcome::Matches:
      break;
    case Outcome::UnknownLevel:
      code = ErrorCode::RunUnknownLevel;
      break;
    case Outcome::OtherSimulation:
      code = ErrorCode::RunOtherSimulation;
      break;
    case Outcome::Differs:
      code = ErrorCode::RunDiffers;
      break;
    case Outcome::OverBudget:
      code = ErrorCode::RunOverBudget;
      break;
  }
  ServiceError e = MakeError(code);
  if (!j.reason.empty()) e.details["Replay"].push_back(j.reason);
  return e;
}

// The board's value of a race time, as the game's finish submits it: the
// time in hundredths, truncated, negated.
std::int32_t BoardValue(float seconds) { return -static_cast<std::int32_t>(seconds * 100.0f); }

}  // namespace

// The settings argument has been moved from once settings_ is built, so the later members read
// settings_, which must be declared ahead of them in the class. An empty clock selects the wall
// clock. The recheck interval is converted to the clock's unit: 2.5 seconds becomes 2500000.
ServiceCore::ServiceCore(std::shared_ptr<Storage> storage, ServiceSettings settings, Clock clock)
    : storage_(std::move(storage)),
      settings_(std::move(settings)),
      clock_(clock ? std::move(clock) : Clock(WallClockMicros)),
      rules_(settings_.limits),
      hasher_(settings_.hashing),
      pages_(settings_.leaderboardPages),
      tickets_(settings_.ticketsKept, static_cast<std::int64_t>(settings_.ticketRecheckSeconds * 1e6)) {}

// A store that fails (disk full, connection lost) answers 1110; the reason
// goes to the operator's log, never to the client.
template <class F>
auto ServiceCore::Guard(F&& body) -> decltype(body()) {
  // The error converts to whatever Result the body returns. Writes the body finished before the
  // exception are not undone here, and only types derived from std::exception are caught.
  try {
    return body();
  } catch (const std::exception& e) {
    Log(std::string("back-end: ") + e.what());
    return MakeError(ErrorCode::ServiceUnavailable);
  }
}

// An empty title counts as this service's own, and nullopt means accepted. Callers therefore go on
// with settings_.titleId, not with the title in the request.
std::optional<ServiceError> ServiceCore::CheckTitle(const std::string& titleId) const {
  if (titleId.empty() || titleId == settings_.titleId) return std::nullopt;
  return InvalidParameter("TitleId", "This service does not serve that title.");
}

// The sweep is due when 60 seconds have passed: after one at 1000, a sign-in at 1059 skips it and
// one at 1060 runs it. If several threads find it due together, the compare-exchange lets one
// through and the others carry on without waiting.
std::string ServiceCore::IssueTicket(const std::string& playerId, const std::string& titleId) {
  const std::string ticket = SecretTokens::NewTicket();
  const std::int64_t now = NowSeconds();
  // Expired tickets are swept once a minute, not at every sign-in: the
  // sweep is a write, and a sign-in would wait for its commit.
  if (std::int64_t last = lastTicketSweep_.load();
      now - last >= 60 && lastTicketSweep_.compare_exchange_strong(last, now))
    storage_->DeleteExpiredTickets(titleId, now);
  // The store receives the hash, and the plain ticket exists only in the value returned, so it
  // cannot be read back later.
  storage_->InsertTicket(SecretTokens::HashTicket(ticket),
                         TicketRow{playerId, titleId, now + settings_.ticketLifetimeSeconds});
  return ticket;
}

Result<LoginReply> ServiceCore::Login(const LoginRequest& request) {
  return Guard([&]() -> Result<LoginReply> {
    if (auto e = CheckTitle(request.titleId)) return *e;
    if (auto e = rules_.Username(request.username)) return *e;
    if (auto e = rules_.Password(request.password)) return *e;
    const auto account = storage_->FindAccount(settings_.titleId, LowerCase(request.username));
    if (!account) {
      hasher_.VerifyNothing(request.password);
      return MakeError(ErrorCode::AccountNotFound);
    }
    // The password is checked before the ban, so a wrong password on a banned account gets the
    // ordinary refusal and the ban is told only to someone who knows the password.
    if (!hasher_.Verify(account->passwordHash, request.password))
      return MakeError(ErrorCode::InvalidUsernameOrPassword);
    if (account->banned) return MakeError(ErrorCode::AccountBanned);
    // Only a sign-in has the plain password at hand, so this is where an old hash can be replaced.
    if (hasher_.NeedsRehash(account->passwordHash)) Rehash(account->playerId, request.password);
    return LoginReply{IssueTicket(account->playerId, account->titleId), account->playerId};
  });
}

// The password just checked, hashed at the current cost. A store that
// cannot keep it costs nothing but the same work at the next sign-in.
void ServiceCore::Rehash(const std::string& playerId, const std::string& password) {
  // Caught here and not left to Guard, which would turn a correct sign-in into ServiceUnavailable.
  try {
    storage_->SetPasswordHash(playerId, hasher_.Hash(password));
  } catch (const std::exception& e) {
    Log(std::string("back-end: password rehash failed: ") + e.what());
  }
}

void ServiceCore::Log(const std::string& line) const {
  // The callback should not throw: Guard calls Log from its catch block, and a new exception there
  // would leave the service call.
  if (settings_.log)
    settings_.log(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

Result<RegisterReply> ServiceCore::Register(const RegisterRequest& request) {
  return Guard([&]() -> Result<RegisterReply> {
    if (auto e = CheckTitle(request.titleId)) return *e;
    if (request.requireEmail)
      return InvalidParameter("RequireEmail", "Accounts are made without an e-mail address.");
    if (auto e = rules_.Username(request.username)) return *e;
    if (auto e = rules_.Password(request.password)) return *e;
    AccountRow account{SecretTokens::NewPlayerId(),
                       settings_.titleId,
                       request.username,
                       LowerCase(request.username),
                       hasher_.Hash(request.password),
                       false};
    // The insert itself decides whether the name is free. A lookup beforehand would leave a gap in
    // which two registrations could both see it as available.
    if (!storage_->InsertAccount(account, NowSeconds())) return MakeError(ErrorCode::UsernameNotAvailable);
    return RegisterReply{IssueTicket(account.playerId, account.titleId), account.playerId, account.username};
  });
}

Result<Caller> ServiceCore::Authenticate(const std::string& ticket) {
  return Guard([&]() -> Result<Caller> {
    // A ticket is 32 bytes in hex, so any other length is refused without hashing or a store read.
    if (ticket.size() != 64) return MakeError(ErrorCode::NotSignedIn);
    const std::string hash = SecretTokens::HashTicket(ticket);
    const std::int64_t now = clock_();
    std::optional<TicketRow> row = tickets_.Find(hash, now);
    if (!row) {
      // Read before the store is asked and handed to Keep with the row, so that a change of round
      // during the read can be told from one before it. Moving it below FindTicket would lose
      // that.
      const std::uint64_t round = tickets_.round();
      row = storage_->FindTicket(hash);
      // A ticket the store does not know is not kept, so presenting it again asks the store again.
      if (row) tickets_.Keep(hash, *row, now, round);
    }
    // Applied to cached rows too, so keeping a ticket does not prolong it. The division brings the
    // clock to seconds, and the expiry second itself is already too late: with expiresAt 1000, a
    // clock of 999999999 passes and 1000000000 is refused.
    if (!row || row->expiresAt <= now / 1000000 || row->titleId != settings_.titleId)
      return MakeError(ErrorCode::NotSignedIn);
    return Caller{row->playerId, row->titleId};
  });
}

Result<DisplayNameReply> ServiceCore::UpdateDisplayName(const Caller& caller,
                                                        const DisplayNameRequest& request) {
  return Guard([&]() -> Result<DisplayNameReply> {
    if (auto e = rules_.DisplayName(request.displayName)) return *e;
    storage_->SetDisplayName(caller.playerId, request.displayName);
    return DisplayNameReply{request.displayName};
  });
}

Result<LeaderboardReply> ServiceCore::GetLeaderboard(const Caller& caller,
                                                     const LeaderboardRequest& request) {
  Result<LeaderboardCache::Page> page = GetLeaderboardPage(caller, request);
  if (!page.ok()) return page.error();
  // Copies the reply, because the page may also be held by the cache and by other callers.
  return page.value()->reply;
}

// The page carries both the reply and its encoded JSON, so a hit skips the encoding as well as the
// read. Without a version, because caching is off or the store gives none, the board is read
// afresh and the page is not kept.
Result<LeaderboardCache::Page> ServiceCore::GetLeaderboardPage(const Caller& caller,
                                                               const LeaderboardRequest& request) {
  return Guard([&]() -> Result<LeaderboardCache::Page> {
    if (auto e = rules_.Leaderboard(request)) return *e;
    // The version before the read: a commit after it makes the page miss.
    const std::optional<std::uint64_t> version =
        pages_.enabled() ? storage_->BoardVersion(caller.titleId, request.statistic) : std::nullopt;
    if (version)
      if (LeaderboardCache::Page kept =
              pages_.Find(caller.titleId, request.statistic, request.start, request.max, *version))
        return kept;
    auto page = std::make_shared<LeaderboardPage>();
    // Positions continue from the requested start: with start 20 the first rows get 20, 21 and 22.
    int position = request.start;
    for (LeaderboardRow& row :
         storage_->ReadLeaderboard(caller.titleId, request.statistic, request.start, request.max))
      page->reply.entries.push_back(
          {position++, std::move(row.playerId), std::move(row.displayName), row.value, row.verified});
    // Must come before Keep, since other threads may receive the page as soon as it is cached.
    page->json = WireFormat::Encode(page->reply);
    if (version) pages_.Keep(caller.titleId, request.statistic, request.start, request.max, page, *version);
    return LeaderboardCache::Page(std::move(page));
  });
}

// Reads the service's own title straight from the store, bypassing pages_.
Result<std::vector<LeaderboardRow>> ServiceCore::ReadBoard(const std::string& statistic, int start, int max) {
  return Guard([&]() -> Result<std::vector<LeaderboardRow>> {
    if (auto e = rules_.Leaderboard({statistic, start, max})) return *e;
    return storage_->ReadLeaderboard(settings_.titleId, statistic, start, max);
  });
}

Result<PlayerStanding> ServiceCore::ReadPlayerStanding(const std::string& playerId) {
  return Guard([&]() -> Result<PlayerStanding> {
    // GetUserData takes an empty id to mean the caller; there is no caller here, so it is refused
    // first.
    if (playerId.empty()) return MakeError(ErrorCode::AccountNotFound);
    if (auto e = rules_.PlayerId(playerId)) return *e;
    auto standing = storage_->ReadPlayerStanding(settings_.titleId, playerId);
    if (!standing) return MakeError(ErrorCode::AccountNotFound);
    return *standing;
  });
}

Result<Empty> ServiceCore::UpdateStatistics(const Caller& caller, const StatisticsRequest& request) {
  return Guard([&]() -> Result<Empty> {
    if (auto e = rules_.Statistics(request)) return *e;
    std::vector<StatisticWrite> values;
    for (const StatisticUpdate& s : request.statistics) values.push_back({s.name, s.value});
    // The true is keepBest, in contrast to SetStatistic.
    storage_->WriteStatistics(caller.titleId, caller.playerId, values, true, clock_());
    return Empty{};
  });
}

Result<Empty> ServiceCore::UpdateUserData(const Caller& caller, const UserDataUpdateRequest& request) {
  return Guard([&]() -> Result<Empty> {
    if (auto e = rules_.UserDataUpdate(request)) return *e;
    // The key limit goes to the store because it depends on the keys the player already has, not
    // just on those in this request.
    switch (storage_->WriteUserData(caller.playerId, request.data, settings_.limits.dataKeysPerPlayer)) {
      case DataWriteResult::Written:
        return Empty{};
      case DataWriteResult::NoSuchPlayer:
        return MakeError(ErrorCode::AccountNotFound);
      case DataWriteResult::TooManyKeys:
        break;
    }
    return InvalidParameter(
        "Data", "A player keeps at most " + std::to_string(settings_.limits.dataKeysPerPlayer) + " keys.");
  });
}

Result<UserDataReply> ServiceCore::GetUserData(const Caller& caller, const UserDataRequest& request) {
  return Guard([&]() -> Result<UserDataReply> {
    if (auto e = rules_.PlayerId(request.playerId)) return *e;
    const std::string& id = request.playerId.empty() ? caller.playerId : request.playerId;
    // Another player's data may be read within the same title. An id from another title gets the
    // same answer as one that does not exist, and the caller's own id needs no lookup.
    if (id != caller.playerId) {
      const auto other = storage_->FindAccountById(id);
      if (!other || other->titleId != caller.titleId) return MakeError(ErrorCode::AccountNotFound);
    }
    UserDataReply reply;
    for (auto& [key, value] : storage_->ReadUserData(id)) reply.data.emplace(key, UserDataRecord{value});
    return reply;
  });
}

// Cheap checks made before the costly ride; both limits are inclusive, so a replay of exactly
// replayMaxBytes is accepted.
std::optional<ServiceError> ServiceCore::CheckRun(const RunSubmitRequest& request) const {
  const int levels = settings_.limits.careerLevels;
  if (request.level < 1 || request.level > levels)
    return InvalidParameter("Level", "Level must be 1-" + std::to_string(levels) + ".");
  if (request.replay.empty()) return InvalidParameter("Replay", "The replay is empty.");
  if (request.replay.size() > settings_.limits.replayMaxBytes)
    return InvalidParameter(
        "Replay", "A replay is at most " + std::to_string(settings_.limits.replayMaxBytes) + " bytes.");
  return std::nullopt;
}

Result<RunSubmitReply> ServiceCore::SubmitRun(const Caller& caller, const RunSubmitRequest& request) {
  if (auto e = CheckRun(request)) return *e;
  if (!settings_.runJudge) {
    ServiceError e = MakeError(ErrorCode::ServiceUnavailable);
    e.message = "This service does not check runs.";
    return e;
  }
  const std::string level = std::to_string(request.level);
  RunJudgement judged;
  try {
    // Blocks the calling thread for the whole ride, and nothing has been written yet. Its own try
    // block lets the log tell a failed ride from a failed store.
    judged = settings_.runJudge->Judge(request.replay, "lvl" + level, settings_.runCpuSeconds);
  } catch (const std::exception& e) {
    Log(std::string("back-end: a run's ride failed: ") + e.what());
    return MakeError(ErrorCode::ServiceUnavailable);
  }
  if (judged.outcome != RunJudgement::Outcome::Matches) return RunRefusal(judged);
  return Guard([&]() -> Result<RunSubmitReply> {
    // The value comes from the judge's ride, not from a number in the request. For level 3 and a
    // time of 61.239 s, the scene is "lvl3", the statistic "level3" and the value -6123, while the
    // reply's time keeps its full precision.
    RunSubmitReply reply{"level" + level, BoardValue(judged.time), judged.time};
    storage_->WriteVerifiedRun(caller.titleId, caller.playerId, reply.statistic, reply.value, request.replay,
                               clock_());
    return reply;
  });
}

Result<RunReply> ServiceCore::GetRun(const Caller& caller, const RunRequest& request) {
  return Guard([&]() -> Result<RunReply> {
    // Borrows the leaderboard rules to check the statistic's name; 0 and 1 merely fill in the
    // start and count.
    if (auto e = rules_.Leaderboard({request.statistic, 0, 1})) return *e;
    if (request.playerId.empty()) return InvalidParameter("PlayerId", "Name the board entry's player.");
    if (auto e = rules_.PlayerId(request.playerId)) return *e;
    const std::optional<RunRow> run = storage_->ReadRun(caller.titleId, request.statistic, request.playerId);
    if (!run) return MakeError(ErrorCode::RunNotFound);
    return RunReply{run->value, run->replay};
  });
}

Result<Empty> ServiceCore::SetStatistic(const std::string& playerId, const std::string& statistic,
                                        std::int32_t value) {
  return Guard([&]() -> Result<Empty> {
    if (auto e = rules_.Statistics(StatisticsRequest{{{statistic, value}}})) return *e;
    // No Caller vouches for this id, so the account is looked up and must belong to this service's
    // title before anything is written.
    const auto account = storage_->FindAccountById(playerId);
    if (!account || account->titleId != settings_.titleId) return MakeError(ErrorCode::AccountNotFound);
    // With keepBest false the new value is not held to the player's best, so a score can also be
    // lowered.
    storage_->WriteStatistics(account->titleId, playerId, {{statistic, value}}, false, clock_());
    return Empty{};
  });
}

Result<std::string> ServiceCore::FindPlayerId(const std::string& username) {
  return Guard([&]() -> Result<std::string> {
    if (auto e = rules_.Username(username)) return *e;
    const auto account = storage_->FindAccount(settings_.titleId, LowerCase(username));
    if (!account) return MakeError(ErrorCode::AccountNotFound);
    return account->playerId;
  });
}

Result<Empty> ServiceCore::SetBanned(const std::string& playerId, bool banned) {
  return Guard([&]() -> Result<Empty> {
    if (!storage_->SetBanned(playerId, banned)) return MakeError(ErrorCode::AccountNotFound);
    // A banned player is signed out everywhere: the ban's refusal of new
    // sign-ins would otherwise leave the tickets already given working.
    if (banned) {
      // The store goes first: were the cache cleared before it, an Authenticate in between could
      // read the ticket from the store and keep it again. Lifting a ban restores no tickets, so
      // the player has to sign in anew.
      storage_->DeletePlayerTickets(playerId);
      tickets_.Forget(playerId);
    }
    return Empty{};
  });
}

}  // namespace moto::backend
