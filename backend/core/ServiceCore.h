// The game's back-end service: accounts, sign-in tickets, display names,
// statistics with their leaderboards and per-player data, over a Storage.
// Stateless between calls (everything lives in the store), so any number
// of cores, in one process or many, may serve one database. Thread-safe.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "backend/core/InputRules.h"
#include "backend/core/LeaderboardCache.h"
#include "backend/core/PasswordHasher.h"
#include "backend/core/ServiceSettings.h"
#include "backend/core/Storage.h"
#include "backend/core/TicketCache.h"
#include "backend/wire/Result.h"
#include "backend/wire/ServiceRecords.h"

namespace moto::backend {

// Who a ticket signs in.
struct Caller {
  std::string playerId;
  std::string titleId;
};

class ServiceCore {
 public:
  // Unix time in microseconds; the wall clock unless a test sets one.
  using Clock = std::function<std::int64_t()>;

  ServiceCore(std::shared_ptr<Storage> storage, ServiceSettings settings, Clock clock = {});

  Result<LoginReply> Login(const LoginRequest& request);
  Result<RegisterReply> Register(const RegisterRequest& request);
  // The caller a ticket belongs to; code 1100 when it is unknown, expired
  // or revoked (a ban revokes every ticket of the player: here at once,
  // on other servers within settings().ticketRecheckSeconds).
  Result<Caller> Authenticate(const std::string& ticket);

  Result<DisplayNameReply> UpdateDisplayName(const Caller& caller, const DisplayNameRequest& request);
  Result<LeaderboardReply> GetLeaderboard(const Caller& caller, const LeaderboardRequest& request);
  // The same page with its wire form, shared with every reader until a
  // write changes its board.
  Result<LeaderboardCache::Page> GetLeaderboardPage(const Caller& caller, const LeaderboardRequest& request);
  Result<Empty> UpdateStatistics(const Caller& caller, const StatisticsRequest& request);
  Result<Empty> UpdateUserData(const Caller& caller, const UserDataUpdateRequest& request);
  Result<UserDataReply> GetUserData(const Caller& caller, const UserDataRequest& request);
  // A finished career run: ridden again by the settings' run judge (this
  // call blocks for the ride) and, only when it matches, its time recorded
  // on the level's board with the run kept. A refusal changes nothing.
  Result<RunSubmitReply> SubmitRun(const Caller& caller, const RunSubmitRequest& request);
  // The run kept for a board entry.
  Result<RunReply> GetRun(const Caller& caller, const RunRequest& request);

  // The public boards (web pages), no ticket involved: a page of a board
  // with the dates, and one player's places on every board.
  Result<std::vector<LeaderboardRow>> ReadBoard(const std::string& statistic, int start, int max);
  Result<PlayerStanding> ReadPlayerStanding(const std::string& playerId);

  // Operator corrections, no ticket involved: the value replaces the
  // player's entry even when lower (the advertising switch goes 1 -> 0).
  Result<Empty> SetStatistic(const std::string& playerId, const std::string& statistic, std::int32_t value);
  Result<Empty> SetBanned(const std::string& playerId, bool banned);
  // The player identifier of an account of the served title (operators
  // name players by the name they registered).
  Result<std::string> FindPlayerId(const std::string& username);

  const ServiceSettings& settings() const { return settings_; }
  // The store, for what the server keeps beside the service (the limits).
  const std::shared_ptr<Storage>& storage() const { return storage_; }

 private:
  template <class F>
  auto Guard(F&& body) -> decltype(body());
  std::optional<ServiceError> CheckTitle(const std::string& titleId) const;
  std::optional<ServiceError> CheckRun(const RunSubmitRequest& request) const;
  std::string IssueTicket(const std::string& playerId, const std::string& titleId);
  void Rehash(const std::string& playerId, const std::string& password);
  void Log(const std::string& line) const;
  std::int64_t NowSeconds() const { return clock_() / 1000000; }

  std::shared_ptr<Storage> storage_;
  ServiceSettings settings_;
  Clock clock_;
  InputRules rules_;
  PasswordHasher hasher_;
  LeaderboardCache pages_;
  TicketCache tickets_;
  std::atomic<std::int64_t> lastTicketSweep_{0};  // Unix seconds
};

}  // namespace moto::backend
