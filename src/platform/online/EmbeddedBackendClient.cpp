/*
 * Answers the back-end operations inside the game's own process, through a ServiceCore over a
 * SQLite database. Login and registration keep the ticket they receive; the other operations go
 * through AsCaller, which turns that ticket into a caller before running them. Failures come back
 * as error results.
 */
#include "platform/online/EmbeddedBackendClient.h"

#include "backend/core/SqliteStorage.h"
#include "platform/core/Log.h"

namespace moto {

using backend::ErrorCode;
using backend::MakeError;

EmbeddedBackendClient::EmbeddedBackendClient(std::string databasePath, const BackendSettings& settings,
                                             backend::ServiceSettings service)
    : databasePath_(std::move(databasePath)), service_(std::move(service)) {
  // The title id from settings replaces any in the service settings passed in, while a log
  // function the caller supplied is kept.
  service_.titleId = settings.titleId;
  if (!service_.log) service_.log = [](std::string_view line) { Log::Warning(line); };
}

// Stops the worker in the destructor body, while members such as core_ and ticket_ still exist.
EmbeddedBackendClient::~EmbeddedBackendClient() { StopWorker(); }

// Opens the database on first use and keeps the core for later calls. If opening throws a
// std::exception, core_ stays null, the caller gets a null pointer, and the next call tries again.
backend::ServiceCore* EmbeddedBackendClient::Core() {
  if (core_) return core_.get();
  try {
    auto storage = std::make_shared<backend::SqliteStorage>(databasePath_);
    core_ = std::make_unique<backend::ServiceCore>(storage, service_);
  } catch (const std::exception& e) {
    Log::Warning(Str("embedded back-end unavailable: ", e.what()));
  }
  return core_.get();
}

// Runs `op` as the player of the last sign-in, as the server would for a
// request bearing that ticket.
template <class Reply, class Op>
backend::Result<Reply> EmbeddedBackendClient::AsCaller(Op op) {
  backend::ServiceCore* core = Core();
  if (!core) return MakeError(ErrorCode::ServiceUnavailable);
  // The ticket is checked anew for each operation; when that fails, its error is returned and op
  // never runs.
  backend::Result<backend::Caller> caller = core->Authenticate(ticket_);
  if (!caller.ok()) return caller.error();
  return op(*core, caller.value());
}

backend::Result<online::LoginReply> EmbeddedBackendClient::DoLogin(const online::LoginRequest& request) {
  backend::ServiceCore* core = Core();
  if (!core) return MakeError(ErrorCode::ServiceUnavailable);
  auto reply = core->Login(request);
  // Only a successful login replaces the ticket, so a failed attempt leaves the previous player's
  // ticket in use.
  if (reply.ok()) ticket_ = reply.value().ticket;
  return reply;
}

backend::Result<online::RegisterReply> EmbeddedBackendClient::DoRegister(
    const online::RegisterRequest& request) {
  backend::ServiceCore* core = Core();
  if (!core) return MakeError(ErrorCode::ServiceUnavailable);
  auto reply = core->Register(request);
  // Registering also signs the player in: later operations use the new ticket without a separate
  // login.
  if (reply.ok()) ticket_ = reply.value().ticket;
  return reply;
}

backend::Result<online::DisplayNameReply> EmbeddedBackendClient::DoUpdateDisplayName(
    const online::DisplayNameRequest& request) {
  // Capturing the request by reference works because AsCaller runs the lambda before it returns.
  return AsCaller<online::DisplayNameReply>([&](backend::ServiceCore& core, const backend::Caller& c) {
    return core.UpdateDisplayName(c, request);
  });
}

backend::Result<online::LeaderboardReply> EmbeddedBackendClient::DoGetLeaderboard(
    const online::LeaderboardRequest& request) {
  return AsCaller<online::LeaderboardReply>(
      [&](backend::ServiceCore& core, const backend::Caller& c) { return core.GetLeaderboard(c, request); });
}

backend::Result<online::NoReply> EmbeddedBackendClient::DoUpdateStatistics(
    const online::StatisticsRequest& request) {
  return AsCaller<online::NoReply>([&](backend::ServiceCore& core, const backend::Caller& c) {
    return core.UpdateStatistics(c, request);
  });
}

backend::Result<online::NoReply> EmbeddedBackendClient::DoUpdateUserData(
    const online::UserDataUpdateRequest& request) {
  return AsCaller<online::NoReply>(
      [&](backend::ServiceCore& core, const backend::Caller& c) { return core.UpdateUserData(c, request); });
}

backend::Result<online::UserDataReply> EmbeddedBackendClient::DoGetUserData(
    const online::UserDataRequest& request) {
  return AsCaller<online::UserDataReply>(
      [&](backend::ServiceCore& core, const backend::Caller& c) { return core.GetUserData(c, request); });
}

// The game's own service checks no runs (it has no judge): it answers 1110.
backend::Result<online::RunSubmitReply> EmbeddedBackendClient::DoSubmitRun(
    const online::RunSubmitRequest& request) {
  return AsCaller<online::RunSubmitReply>(
      [&](backend::ServiceCore& core, const backend::Caller& c) { return core.SubmitRun(c, request); });
}

backend::Result<online::RunReply> EmbeddedBackendClient::DoGetRun(const online::RunRequest& request) {
  // Fetching a replay needs an accepted ticket too, since AsCaller authenticates before GetRun is
  // reached.
  return AsCaller<online::RunReply>(
      [&](backend::ServiceCore& core, const backend::Caller& c) { return core.GetRun(c, request); });
}

}  // namespace moto
