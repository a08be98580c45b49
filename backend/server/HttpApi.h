// The service's HTTP face: JSON over POST /v1/..., one route per operation,
// each behind the per-address request limit; sign-in routes also behind the
// failed-login limits; every other route needs "Authorization: Bearer".
// Reads are answered on the calling (connection) thread; sign-ins and
// writes, which wait for a hash or a commit, run on pools of their own, and
// submitted runs, ridden again before they count, on a queue of their own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "backend/core/ServiceCore.h"
#include "backend/server/HttpMessage.h"
#include "backend/server/HttpServer.h"
#include "backend/server/LoginThrottle.h"
#include "backend/server/RateLimiter.h"
#include "backend/server/ServerOptions.h"
#include "backend/server/WebPages.h"
#include "backend/server/WorkPool.h"

namespace moto::backend {

class HttpApi {
 public:
  HttpApi(ServiceCore& core, const ServerLimits& limits, WebPagesSettings pages = {});

  // An HttpServer::Handler: calls `reply` once, now or from the sign-in pool.
  void Handle(const HttpRequest& request, const HttpServer::Reply& reply, const HttpServer::ClientGone& gone);
  // Before the server stops: sign-ins, writes and runs under way finish
  // (what was acknowledged is committed), those still queued are answered
  // 503, and nothing is taken on after. From one thread; idempotent.
  void Shutdown();

  // The answers the connection layer gives by itself, with our error body.
  HttpResponse Refusal(int status) const;

  // The HTTP status an error code is answered with.
  static int StatusFor(int code);

 private:
  using Route =
      std::function<void(const HttpRequest&, const HttpServer::Reply&, const HttpServer::ClientGone&)>;

  // Whose request this is, for the limits.
  std::string ClientAddress(const HttpRequest& req) const;
  enum class Runs { Here, OnWritePool, OnRunQueue };
  template <class Request, class Reply, class Op>
  void AddRoute(const char* path, Runs runs, Op op);
  template <class Request, class Reply, class Op>
  void AddSignInRoute(const char* path, Op op);

  ServiceCore& core_;
  ServerLimits limits_;
  RateLimiter requests_;
  LoginThrottle failedLogins_;
  std::map<std::string, Route> routes_;
  WebPages pages_;
  // Last: their threads end (and finish their jobs) before the rest goes.
  WorkPool signIns_;
  WorkPool writes_;
  WorkPool runs_;
};

}  // namespace moto::backend
