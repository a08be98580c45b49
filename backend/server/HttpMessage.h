// One HTTP request as the service's routes see it, and the answer they
// give: plain values, so the routes are tested and written without the
// network library underneath.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace moto::backend {

struct HttpRequest {
  std::string method;  // "GET", "POST", ...
  std::string target;  // path and query, as sent
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string remoteAddress;  // of the connection: the peer's IP

  // The first header of that name (any case); "" when there is none.
  std::string Header(std::string_view name) const;
  // The target without its query.
  std::string Path() const { return target.substr(0, target.find('?')); }
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Instead of `body`: text many answers share (a kept leaderboard page),
  // sent without a copy.
  std::shared_ptr<const std::string> sharedBody;
  bool close = false;  // end the connection after this answer

  const std::string& Body() const { return sharedBody ? *sharedBody : body; }
};

}  // namespace moto::backend
