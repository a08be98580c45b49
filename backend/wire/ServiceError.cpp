/*
 * Builds the errors the service answers with, so that a code carries the same message wherever it
 * is raised. MakeError() pairs a code with its text from MessageFor(), and InvalidParameter()
 * starts from that and adds which parameter was refused and why.
 */
#include "backend/wire/ServiceError.h"

namespace moto::backend {

// The switch has no default; a number cast to ErrorCode that matches no case ends at "Unknown
// error." below it. A new code needs a case here, or its answers carry that text.
std::string MessageFor(ErrorCode code) {
  switch (code) {
    case ErrorCode::InvalidParams:
      return "Invalid input parameters.";
    case ErrorCode::AccountNotFound:
      return "That account could not be found.";
    case ErrorCode::AccountBanned:
      return "That account has been banned.";
    case ErrorCode::InvalidUsernameOrPassword:
      return "Wrong password for that user.";
    case ErrorCode::InvalidUsername:
      return "Username is invalid (letters, digits, '.', '-' and '_' only).";
    case ErrorCode::InvalidPassword:
      return "Password is invalid (printable characters only).";
    case ErrorCode::UsernameNotAvailable:
      return "That username is already taken.";
    case ErrorCode::NotSignedIn:
      return "Not signed in, or the sign-in has expired.";
    case ErrorCode::TooManyRequests:
      return "Too many requests; try again later.";
    case ErrorCode::ServiceUnavailable:
      return "The service is unavailable; try again later.";
    case ErrorCode::RunMalformed:
      return "The run is not a replay this service can read.";
    case ErrorCode::RunUnknownLevel:
      return "The run was recorded on another level, level version or bike catalogue.";
    case ErrorCode::RunOtherSimulation:
      return "The run was made by a game version whose race simulation differs.";
    case ErrorCode::RunDiffers:
      return "Riding the run again does not give the time it claims.";
    case ErrorCode::RunOverBudget:
      return "Riding the run again took longer than a run is given.";
    case ErrorCode::RunNotFound:
      return "That board entry has no run kept.";
    case ErrorCode::ConnectionFailed:
      return "Could not reach the service.";
    case ErrorCode::TimedOut:
      return "The service did not answer in time.";
    case ErrorCode::BadReply:
      return "The service's answer could not be read.";
  }
  return "Unknown error.";
}

// The code is stored as a plain int, so AccountBanned becomes 1002. The details start empty.
ServiceError MakeError(ErrorCode code) { return ServiceError{static_cast<int>(code), MessageFor(code), {}}; }

ServiceError InvalidParameter(const std::string& parameter, const std::string& reason) {
  ServiceError e = MakeError(ErrorCode::InvalidParams);
  // Indexing creates the parameter's list on first use. Refusing "Username" gives code 1000, the
  // general message, and details with one entry, "Username", holding one reason.
  e.details[parameter].push_back(reason);
  return e;
}

}  // namespace moto::backend
