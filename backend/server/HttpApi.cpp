#include "backend/server/HttpApi.h"

#include <httplib.h>

#include <chrono>

#include "backend/core/WireFormat.h"

namespace moto::backend {

namespace {

double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Send(httplib::Response& res, int status, const ServiceError& e) {
  res.status = status;
  res.set_content(WireFormat::Encode(e), "application/json");
}

void Send(httplib::Response& res, const ServiceError& e) { Send(res, HttpApi::StatusFor(e.code), e); }

ServiceError TooManyFailedLogins() {
  ServiceError e = MakeError(ErrorCode::TooManyRequests);
  e.message = "Too many failed sign-ins; try again later.";
  return e;
}

std::string BearerTicket(const httplib::Request& req) {
  const std::string header = req.get_header_value("Authorization");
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

}  // namespace

HttpApi::HttpApi(ServiceCore& core, const ServerLimits& limits)
    : core_(core),
      limits_(limits),
      requests_(limits.requestsPerMinute, 60.0),
      failedByAddress_(limits.failedLoginsPerWindow, limits.failedLoginWindowSeconds),
      failedByAccount_(limits.failedLoginsPerWindow, limits.failedLoginWindowSeconds) {}

std::string HttpApi::ClientAddress(const httplib::Request& req) const {
  if (limits_.clientAddressHeader.empty()) return req.remote_addr;
  const std::string listed = LastListed(req.get_header_value(limits_.clientAddressHeader.c_str()));
  return listed.empty() ? req.remote_addr : listed;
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
    default:
      return 400;
  }
}

// A route that needs a ticket: limit, authenticate, read, run, answer.
template <class Request, class Reply, class Op>
void HttpApi::Route(httplib::Server& server, const char* path, Op op) {
  server.Post(path, [this, op](const httplib::Request& req, httplib::Response& res) {
    if (!requests_.Take(ClientAddress(req), NowSeconds()))
      return Send(res, MakeError(ErrorCode::TooManyRequests));
    Result<Caller> caller = core_.Authenticate(BearerTicket(req));
    if (!caller.ok()) return Send(res, caller.error());
    Result<Request> request = WireFormat::ParseRequest<Request>(req.body);
    if (!request.ok()) return Send(res, request.error());
    Result<Reply> reply = op(caller.value(), request.value());
    if (!reply.ok()) return Send(res, reply.error());
    res.set_content(WireFormat::Encode(reply.value()), "application/json");
  });
}

// Log in and register: no ticket; every wrong password or unknown name
// spends a token of the address and of the account, and none left is 429
// before any password is checked.
template <class Request, class Reply, class Op>
void HttpApi::SignInRoute(httplib::Server& server, const char* path, Op op) {
  server.Post(path, [this, op](const httplib::Request& req, httplib::Response& res) {
    const double now = NowSeconds();
    const std::string address = ClientAddress(req);
    if (!requests_.Take(address, now)) return Send(res, MakeError(ErrorCode::TooManyRequests));
    Result<Request> request = WireFormat::ParseRequest<Request>(req.body);
    if (!request.ok()) return Send(res, request.error());
    const std::string account = AccountKey(request.value().username);
    if (!failedByAddress_.HasToken(address, now) || !failedByAccount_.HasToken(account, now))
      return Send(res, TooManyFailedLogins());
    Result<Reply> reply = op(request.value());
    if (!reply.ok()) {
      const int code = reply.error().code;
      if (code == static_cast<int>(ErrorCode::InvalidUsernameOrPassword) ||
          code == static_cast<int>(ErrorCode::AccountNotFound)) {
        failedByAddress_.Take(address, now);
        failedByAccount_.Take(account, now);
      }
      return Send(res, reply.error());
    }
    res.set_content(WireFormat::Encode(reply.value()), "application/json");
  });
}

void HttpApi::Mount(httplib::Server& server) {
  server.set_payload_max_length(limits_.maxBodyBytes);
  SignInRoute<LoginRequest, LoginReply>(server, "/v1/login",
                                        [this](const LoginRequest& r) { return core_.Login(r); });
  SignInRoute<RegisterRequest, RegisterReply>(server, "/v1/register",
                                              [this](const RegisterRequest& r) { return core_.Register(r); });
  Route<DisplayNameRequest, DisplayNameReply>(
      server, "/v1/display-name",
      [this](const Caller& c, const auto& r) { return core_.UpdateDisplayName(c, r); });
  Route<LeaderboardRequest, LeaderboardReply>(
      server, "/v1/leaderboard",
      [this](const Caller& c, const auto& r) { return core_.GetLeaderboard(c, r); });
  Route<StatisticsRequest, Empty>(server, "/v1/statistics", [this](const Caller& c, const auto& r) {
    return core_.UpdateStatistics(c, r);
  });
  Route<UserDataUpdateRequest, Empty>(server, "/v1/user-data/update", [this](const Caller& c, const auto& r) {
    return core_.UpdateUserData(c, r);
  });
  Route<UserDataRequest, UserDataReply>(server, "/v1/user-data/get", [this](const Caller& c, const auto& r) {
    return core_.GetUserData(c, r);
  });

  // Answers httplib gives by itself (no route, body too large, unreadable
  // request) get the same {code, message, details} body as ours.
  const std::size_t maxBody = limits_.maxBodyBytes;
  server.set_error_handler(
      httplib::Server::HandlerWithResponse([maxBody](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        ServiceError e = res.status == 413   ? InvalidParameter("Body", "The request body is larger than " +
                                                                            std::to_string(maxBody) + " bytes.")
                         : res.status == 404 ? InvalidParameter("Path", "No such request; use POST /v1/...")
                                             : InvalidParameter("Body", "The request could not be read.");
        res.set_content(WireFormat::Encode(e), "application/json");
        return httplib::Server::HandlerResponse::Handled;
      }));
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    Send(res, MakeError(ErrorCode::ServiceUnavailable));
  });
}

}  // namespace moto::backend
