#include "backend/server/HttpApi.h"

#include <chrono>
#include <thread>

#include "backend/core/WireFormat.h"

namespace moto::backend {

namespace {

double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

HttpResponse Answer(int status, std::string body) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

HttpResponse ErrorAnswer(const ServiceError& e) {
  return Answer(HttpApi::StatusFor(e.code), WireFormat::Encode(e));
}

template <class T>
HttpResponse Ok(const T& reply) {
  return Answer(200, WireFormat::Encode(reply));
}
// A leaderboard page comes encoded already, shared by every reader of it.
HttpResponse Ok(const LeaderboardCache::Page& page) {
  HttpResponse r;
  r.sharedBody = std::shared_ptr<const std::string>(page, &page->json);
  return r;
}

HttpResponse RetryLater(const ServiceError& e, double seconds) {
  HttpResponse r = ErrorAnswer(e);
  r.headers.emplace_back("Retry-After", std::to_string(static_cast<long>(seconds) + 1));
  return r;
}

ServiceError TooManyFailedLogins() {
  ServiceError e = MakeError(ErrorCode::TooManyRequests);
  e.message = "Too many failed sign-ins; try again later.";
  return e;
}

std::string BearerTicket(const HttpRequest& req) {
  const std::string header = req.Header("Authorization");
  const std::string prefix = "Bearer ";
  return header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : std::string();
}

// The last entry is the one the balancer added; earlier ones came from the
// client and may be anything.
std::string LastListed(const std::string& header) {
  const std::size_t comma = header.rfind(',');
  std::string last = comma == std::string::npos ? header : header.substr(comma + 1);
  const std::size_t first = last.find_first_not_of(' ');
  last = first == std::string::npos ? std::string() : last.substr(first, 64);
  while (!last.empty() && last.back() == ' ') last.pop_back();
  return last;
}

std::string AccountKey(const std::string& username) {
  std::string key = username.substr(0, 64);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

LoginThrottleSettings ThrottleSettings(const ServerLimits& limits) {
  LoginThrottleSettings s;
  s.failuresPerPair = limits.failedLoginsPerWindow;
  s.failuresPerAddress = 3 * limits.failedLoginsPerWindow;
  s.accountFailuresBeforeBackOff = limits.failedLoginsPerWindow;
  s.windowSeconds = limits.failedLoginWindowSeconds;
  s.maxBackOffSeconds = limits.failedLoginWindowSeconds;
  return s;
}

// A sign-in spends most of its time hashing (as many at once as
// SignInHashes) and the rest waiting for its ticket's commit: a few threads
// per hash keep the hashing busy.
int SignInThreads(const ServerLimits& limits) { return 4 * SignInHashes(limits); }

// The game gives up on an answer after 10 s: a sign-in queued longer is
// answered by nobody.
constexpr double kClientPatienceSeconds = 10;
// Writes mostly wait for a group commit: many threads, and a write once
// accepted is carried out whether or not its client still listens.
constexpr int kWriteThreads = 128;
constexpr std::size_t kWriteQueue = 4096;
constexpr double kWritesNeverExpire = 1e9;
// A run waits its turn however long the queue takes (its client may have
// given up, but the player's record still counts); one ride at a time.
constexpr int kRunThreads = 1;

ServiceError RunQueueFull() {
  ServiceError e = MakeError(ErrorCode::ServiceUnavailable);
  e.message = "Too many runs are waiting to be checked; try again later.";
  return e;
}

}  // namespace

HttpApi::HttpApi(ServiceCore& core, const ServerLimits& limits, WebPagesSettings pages)
    : core_(core),
      limits_(limits),
      requests_(limits.requestsPerMinute, 60.0),
      failedLogins_(ThrottleSettings(limits), core.storage(), core.settings().titleId),
      pages_(core, std::move(pages)),
      signIns_(SignInThreads(limits), limits.signInQueue, kClientPatienceSeconds),
      writes_(kWriteThreads, kWriteQueue, kWritesNeverExpire),
      runs_(kRunThreads, limits.runQueue, kWritesNeverExpire) {
  AddSignInRoute<LoginRequest, LoginReply>("/v1/login",
                                           [this](const LoginRequest& r) { return core_.Login(r); });
  AddSignInRoute<RegisterRequest, RegisterReply>(
      "/v1/register", [this](const RegisterRequest& r) { return core_.Register(r); });
  AddRoute<DisplayNameRequest, DisplayNameReply>(
      "/v1/display-name", Runs::OnWritePool,
      [this](const Caller& c, const auto& r) { return core_.UpdateDisplayName(c, r); });
  AddRoute<LeaderboardRequest, LeaderboardCache::Page>(
      "/v1/leaderboard", Runs::Here,
      [this](const Caller& c, const auto& r) { return core_.GetLeaderboardPage(c, r); });
  AddRoute<StatisticsRequest, Empty>(
      "/v1/statistics", Runs::OnWritePool,
      [this](const Caller& c, const auto& r) { return core_.UpdateStatistics(c, r); });
  AddRoute<UserDataUpdateRequest, Empty>(
      "/v1/user-data/update", Runs::OnWritePool,
      [this](const Caller& c, const auto& r) { return core_.UpdateUserData(c, r); });
  AddRoute<UserDataRequest, UserDataReply>(
      "/v1/user-data/get", Runs::Here,
      [this](const Caller& c, const auto& r) { return core_.GetUserData(c, r); });
  AddRoute<RunSubmitRequest, RunSubmitReply>(
      "/v1/runs/submit", Runs::OnRunQueue,
      [this](const Caller& c, const auto& r) { return core_.SubmitRun(c, r); });
  AddRoute<RunRequest, RunReply>("/v1/runs/get", Runs::Here,
                                 [this](const Caller& c, const auto& r) { return core_.GetRun(c, r); });
}

void HttpApi::Shutdown() {
  signIns_.Stop();
  writes_.Stop();
  runs_.Stop();
}

std::string HttpApi::ClientAddress(const HttpRequest& req) const {
  if (limits_.clientAddressHeader.empty()) return req.remoteAddress;
  const std::string listed = LastListed(req.Header(limits_.clientAddressHeader));
  return listed.empty() ? req.remoteAddress : listed;
}

int HttpApi::StatusFor(int code) {
  switch (static_cast<ErrorCode>(code)) {
    case ErrorCode::AccountNotFound:
      return 404;
    case ErrorCode::AccountBanned:
      return 403;
    case ErrorCode::UsernameNotAvailable:
      return 409;
    case ErrorCode::NotSignedIn:
      return 401;
    case ErrorCode::TooManyRequests:
      return 429;
    case ErrorCode::ServiceUnavailable:
      return 503;
    case ErrorCode::RunUnknownLevel:
    case ErrorCode::RunOtherSimulation:
    case ErrorCode::RunDiffers:
    case ErrorCode::RunOverBudget:
      return 422;
    case ErrorCode::RunNotFound:
      return 404;
    default:
      return 400;
  }
}

HttpResponse HttpApi::Refusal(int status) const {
  ServiceError e;
  switch (status) {
    case 413:
      e = InvalidParameter(
          "Body", "The request body is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes.");
      break;
    case 431:
      e = InvalidParameter("Headers", "The request's headers are too many or too long.");
      break;
    case 503:
      return RetryLater(MakeError(ErrorCode::ServiceUnavailable), 1);
    default:
      e = InvalidParameter("Body", "The request could not be read.");
      break;
  }
  return Answer(status, WireFormat::Encode(e));
}

void HttpApi::Handle(const HttpRequest& request, const HttpServer::Reply& reply,
                     const HttpServer::ClientGone& gone) {
  // The public pages: read-only, behind the same per-address limit.
  if (request.method == "GET" && WebPages::IsPage(request.Path())) {
    if (!requests_.Take(ClientAddress(request), NowSeconds())) {
      HttpResponse r = Answer(429, "Too many requests; try again in a minute.\n");
      r.contentType = "text/plain; charset=utf-8";
      return reply(std::move(r));
    }
    return reply(pages_.Render(request.target));
  }
  const auto route = routes_.find(request.Path());
  if (request.method != "POST" || route == routes_.end())
    return reply(
        Answer(404, WireFormat::Encode(InvalidParameter("Path", "No such request; use POST /v1/..."))));
  try {
    route->second(request, reply, gone);
  } catch (const std::exception&) {
    reply(ErrorAnswer(MakeError(ErrorCode::ServiceUnavailable)));
  }
}

// A route that needs a ticket: limit, authenticate, read, run, answer.
template <class Request, class Reply, class Op>
void HttpApi::AddRoute(const char* path, Runs runs, Op op) {
  routes_[path] = [this, runs, op](const HttpRequest& req, const HttpServer::Reply& reply,
                                   const HttpServer::ClientGone&) {
    if (!requests_.Take(ClientAddress(req), NowSeconds()))
      return reply(ErrorAnswer(MakeError(ErrorCode::TooManyRequests)));
    Result<Caller> caller = core_.Authenticate(BearerTicket(req));
    if (!caller.ok()) return reply(ErrorAnswer(caller.error()));
    Result<Request> request = WireFormat::ParseRequest<Request>(req.body);
    if (!request.ok()) return reply(ErrorAnswer(request.error()));
    if (runs == Runs::Here) {  // on the connection's thread: nothing to copy
      Result<Reply> answer = op(caller.value(), request.value());
      return reply(answer.ok() ? Ok(answer.value()) : ErrorAnswer(answer.error()));
    }
    auto run = [op, reply, who = std::move(caller.value()), what = std::move(request.value())] {
      Result<Reply> answer = op(who, what);
      reply(answer.ok() ? Ok(answer.value()) : ErrorAnswer(answer.error()));
    };
    const ServiceError busy =
        runs == Runs::OnRunQueue ? RunQueueFull() : MakeError(ErrorCode::ServiceUnavailable);
    WorkPool::Job job;
    job.run = std::move(run);
    job.drop = [reply, busy] { reply(RetryLater(busy, 1)); };
    WorkPool& pool = runs == Runs::OnRunQueue ? runs_ : writes_;
    if (!pool.Submit(std::move(job))) reply(RetryLater(busy, 1));
  };
}

// Log in and register: no ticket; every wrong password or unknown name
// counts against the address and the account (LoginThrottle), and a sign-in
// it holds back is 429 before any password is checked. The checks are
// cheap and done here; the hashing waits its turn on the sign-in pool.
template <class Request, class Reply, class Op>
void HttpApi::AddSignInRoute(const char* path, Op op) {
  routes_[path] = [this, op](const HttpRequest& req, const HttpServer::Reply& reply,
                             const HttpServer::ClientGone& gone) {
    const double now = NowSeconds();
    const std::string address = ClientAddress(req);
    if (!requests_.Take(address, now)) return reply(ErrorAnswer(MakeError(ErrorCode::TooManyRequests)));
    Result<Request> request = WireFormat::ParseRequest<Request>(req.body);
    if (!request.ok()) return reply(ErrorAnswer(request.error()));
    const std::string account = AccountKey(request.value().username);
    if (const double wait = failedLogins_.WaitFor(account, address, now); wait > 0)  // may throw: 503
      return reply(RetryLater(TooManyFailedLogins(), wait));
    WorkPool::Job job;
    job.run = [this, op, reply, account, address, signIn = request.value()] {
      Result<Reply> answer = op(signIn);
      if (answer.ok()) return reply(Ok(answer.value()));
      const int code = answer.error().code;
      if (code == static_cast<int>(ErrorCode::InvalidUsernameOrPassword) ||
          code == static_cast<int>(ErrorCode::AccountNotFound)) {
        try {
          failedLogins_.Failed(account, address, NowSeconds());
        } catch (const std::exception&) {
          // The store is unreachable: this failure goes uncounted, and
          // the next sign-in's check is refused (503) until it is back.
        }
      }
      reply(ErrorAnswer(answer.error()));
    };
    job.drop = [reply] { reply(RetryLater(MakeError(ErrorCode::ServiceUnavailable), 1)); };
    job.gone = gone;
    if (!signIns_.Submit(std::move(job))) reply(RetryLater(MakeError(ErrorCode::ServiceUnavailable), 1));
  };
}

}  // namespace moto::backend
