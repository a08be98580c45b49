// Failed sign-ins slow whoever guesses passwords without locking the owner
// out: each (account, address) pair and each address has an allowance of
// failures, and an account that many addresses fail on backs off, but only
// for the addresses that failed on it. An address that never failed on an
// account always gets to try it, so nobody can lock an account (the shared
// default one included) for everyone else. Thread-safe; kept per process.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "backend/server/RateLimiter.h"

namespace moto::backend {

struct LoginThrottleSettings {
  int failuresPerPair = 10;     // per account and address in a window
  int failuresPerAddress = 30;  // per address over all accounts in a window
  double windowSeconds = 15 * 60;
  // Failures on one account (any address, decaying over the window) before
  // it backs off; each failure beyond doubles the wait, up to the maximum.
  int accountFailuresBeforeBackOff = 10;
  double maxBackOffSeconds = 15 * 60;
};

class LoginThrottle {
 public:
  explicit LoginThrottle(const LoginThrottleSettings& settings);

  // Seconds until a sign-in to `account` from `address` may be tried; 0 = now.
  double WaitFor(const std::string& account, const std::string& address, double nowSeconds);
  void Failed(const std::string& account, const std::string& address, double nowSeconds);

 private:
  struct AccountState {
    double failures = 0;  // decays at accountFailuresBeforeBackOff per window
    double at = 0;
    double until = 0;  // end of the back-off
  };
  static std::string PairKey(const std::string& account, const std::string& address);
  AccountState& Decayed(const std::string& account, double now);
  void Forget(double now);

  LoginThrottleSettings settings_;
  RateLimiter byPair_;
  RateLimiter byAddress_;
  std::mutex mutex_;
  std::map<std::string, AccountState> accounts_;
  double lastSweep_ = 0;
};

}  // namespace moto::backend
