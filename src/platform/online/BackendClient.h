// The game's door to its back-end: the seven operations the online
// services use. Each takes a request record, a success and an error
// callback and returns at once; exactly one of the two callbacks runs later,
// on the main thread, from DeliverReplies (never inside the call itself).
// Destroying the client drops replies not yet delivered.
#pragma once

#include <chrono>
#include <functional>

#include "backend/wire/Result.h"
#include "backend/wire/ServiceError.h"
#include "backend/wire/ServiceRecords.h"

namespace moto {

namespace online {
using backend::DisplayNameReply;
using backend::DisplayNameRequest;
using backend::ErrorCode;
using backend::LeaderboardEntry;
using backend::LeaderboardReply;
using backend::LeaderboardRequest;
using backend::LoginReply;
using backend::LoginRequest;
using backend::RegisterReply;
using backend::RegisterRequest;
using backend::RunReply;
using backend::RunRequest;
using backend::RunSubmitReply;
using backend::RunSubmitRequest;
using backend::ServiceError;
using backend::StatisticsRequest;
using backend::StatisticUpdate;
using backend::UserDataReply;
using backend::UserDataRequest;
using backend::UserDataUpdateRequest;
// Replies that carry nothing.
using NoReply = backend::Empty;
}  // namespace online

class BackendClient {
 public:
  template <class Reply>
  using Success = std::function<void(const Reply&)>;
  using Failure = std::function<void(const online::ServiceError&)>;

  virtual ~BackendClient() = default;

  virtual void Login(const online::LoginRequest& request, Success<online::LoginReply> onSuccess,
                     Failure onError) = 0;
  virtual void Register(const online::RegisterRequest& request, Success<online::RegisterReply> onSuccess,
                        Failure onError) = 0;
  // The operations below need a signed-in player (a successful Login or
  // Register through this client); without one they fail with code 1100.
  virtual void UpdateDisplayName(const online::DisplayNameRequest& request,
                                 Success<online::DisplayNameReply> onSuccess, Failure onError) = 0;
  virtual void GetLeaderboard(const online::LeaderboardRequest& request,
                              Success<online::LeaderboardReply> onSuccess, Failure onError) = 0;
  virtual void UpdateStatistics(const online::StatisticsRequest& request, Success<online::NoReply> onSuccess,
                                Failure onError) = 0;
  virtual void UpdateUserData(const online::UserDataUpdateRequest& request,
                              Success<online::NoReply> onSuccess, Failure onError) = 0;
  virtual void GetUserData(const online::UserDataRequest& request, Success<online::UserDataReply> onSuccess,
                           Failure onError) = 0;
  // A finished run's replay for its level's board: the service rides it
  // again before the time counts (a while: it waits its turn there).
  virtual void SubmitRun(const online::RunSubmitRequest& request, Success<online::RunSubmitReply> onSuccess,
                         Failure onError) = 0;
  // The replay kept for a board entry.
  virtual void GetRun(const online::RunRequest& request, Success<online::RunReply> onSuccess,
                      Failure onError) = 0;

  // Main thread: runs the callbacks of every reply that has arrived.
  // Returns how many ran.
  virtual int DeliverReplies() = 0;
  // Main thread: waits up to `timeout` for a reply, then delivers what has
  // arrived (the command line's one-shot sign-in; tests).
  virtual int WaitAndDeliver(std::chrono::milliseconds timeout) = 0;
  // Requests whose callback has not run yet.
  virtual int pending() const = 0;
};

}  // namespace moto
