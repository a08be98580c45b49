// Failed sign-ins slow whoever guesses passwords without locking the owner
// out: each (account, address) pair and each address has an allowance of
// failures, and an account that many addresses fail on backs off, but only
// for the addresses that failed on it. An address that never failed on an
// account always gets to try it, so nobody can lock an account (the shared
// default one included) for everyone else. Thread-safe.
//
// The counts are kept in this process, or, on a store several servers
// share (PostgreSQL), in the store: then every server counts every
// failure, by the store's clock, at one read per sign-in and one write per
// counter a failure raises.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/core/Storage.h"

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
  // With `shared` (a store that SharesLimitCounters) the counts live there,
  // under keys that start with `scope` (the title); the times given to the
  // calls are then unused.
  explicit LoginThrottle(const LoginThrottleSettings& settings, std::shared_ptr<Storage> shared = nullptr,
                         std::string scope = "");

  // Seconds until a sign-in to `account` from `address` may be tried; 0 = now.
  double WaitFor(const std::string& account, const std::string& address, double nowSeconds);
  void Failed(const std::string& account, const std::string& address, double nowSeconds);

  bool shared() const { return shared_ != nullptr; }

 private:
  // Each failure adds one to a counter that decays at its rate.
  struct Rule {
    double perSecond;
    double allowance;     // failures before it refuses (pair, address)
    double backOffAbove;  // failures before it backs off (account)
  };
  struct Keys {
    std::string pair, address, account;
  };
  Keys KeysFor(const std::string& account, const std::string& address) const;
  static double Decayed(const LimitCounter& c, const Rule& rule, double now);
  double Wait(const LimitCounter& pair, const LimitCounter& address, const LimitCounter& account,
              double now) const;
  void Add(const std::string& key, const Rule& rule, double now);
  void Forget(double now);

  LoginThrottleSettings settings_;
  Rule pairRule_, addressRule_, accountRule_;
  std::shared_ptr<Storage> shared_;
  std::string scope_;
  std::mutex mutex_;
  std::map<std::string, LimitCounter> counters_;  // when not shared
  std::map<std::string, const Rule*> rules_;      // each kept counter's
  double lastSweep_ = 0;
};

}  // namespace moto::backend
