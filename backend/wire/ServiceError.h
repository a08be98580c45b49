// The failures the game's back-end answers with: a numeric code the game's
// sign-in screens switch on, a message, and per request parameter the
// reasons it was refused.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace moto::backend {

// The first block is what the game's screens tell apart; the rest are the
// service's own and the game treats them as "any other".
enum class ErrorCode : int {
  InvalidParams = 1000,
  AccountNotFound = 1001,
  AccountBanned = 1002,
  InvalidUsernameOrPassword = 1003,
  InvalidUsername = 1007,
  InvalidPassword = 1008,
  UsernameNotAvailable = 1009,
  NotSignedIn = 1100,
  TooManyRequests = 1101,
  ServiceUnavailable = 1110,
  // A submitted run, refused: it changes nothing.
  RunMalformed = 1300,        // not a replay this service can read
  RunUnknownLevel = 1301,     // another level, level version or bike catalogue than the service's
  RunOtherSimulation = 1302,  // made by a build whose simulation differs
  RunDiffers = 1303,          // rides to another time or result than it claims
  RunOverBudget = 1304,       // riding it took more CPU time than a run is given
  RunNotFound = 1305,         // the board entry has no run kept
  // Raised by clients, never by the service: no answer came back.
  ConnectionFailed = 1200,
  TimedOut = 1201,
  BadReply = 1202,
};

struct ServiceError {
  int code = 0;
  std::string message;
  // Request parameter name ("Username", "Password", ...) -> reasons.
  std::map<std::string, std::vector<std::string>> details;

  bool operator==(const ServiceError&) const = default;
};

// The message every answer with this code carries.
std::string MessageFor(ErrorCode code);
ServiceError MakeError(ErrorCode code);
// InvalidParams naming the one parameter that was refused, and why.
ServiceError InvalidParameter(const std::string& parameter, const std::string& reason);

}  // namespace moto::backend
