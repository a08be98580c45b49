// The service's HTTP face: JSON over POST /v1/..., one route per operation,
// each behind the per-address request limit; sign-in routes also behind the
// failed-login limits; every other route needs "Authorization: Bearer".
#pragma once

#include <memory>

#include "backend/core/ServiceCore.h"
#include "backend/server/RateLimiter.h"
#include "backend/server/ServerOptions.h"

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace moto::backend {

class HttpApi {
 public:
  HttpApi(ServiceCore& core, const ServerLimits& limits);

  // Adds the routes and the error answers to `server`.
  void Mount(httplib::Server& server);

  // The HTTP status an error code is answered with.
  static int StatusFor(int code);

 private:
  // Whose request this is, for the limits.
  std::string ClientAddress(const httplib::Request& req) const;
  template <class Request, class Reply, class Op>
  void Route(httplib::Server& server, const char* path, Op op);
  template <class Request, class Reply, class Op>
  void SignInRoute(httplib::Server& server, const char* path, Op op);

  ServiceCore& core_;
  ServerLimits limits_;
  RateLimiter requests_;
  RateLimiter failedByAddress_;
  RateLimiter failedByAccount_;
};

}  // namespace moto::backend
