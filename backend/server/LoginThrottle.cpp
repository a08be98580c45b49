/*
 * Turns failed sign-ins into waiting times with decaying counters: Failed adds one to the counters
 * of the pair, the address and the account, and WaitFor works out from the same three how long the
 * next try must wait. A counter keeps its level and the time of its last change, and decay is
 * computed when it is read. Both calls build their keys in KeysFor, then use either the store or
 * the maps under mutex_.
 */
#include "backend/server/LoginThrottle.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace moto::backend {

namespace {

// Far above any level a counter reaches, so it switches off the threshold it fills: the back-off
// of pairs and addresses, the allowance of accounts.
constexpr double kNoBackOff = 1e18;
constexpr double kSweepSeconds = 60;

double Rate(double failures, double windowSeconds) {
  // The lower bounds keep the rate finite and above zero, since Wait divides by it. With 10
  // failures in 900 seconds, a counter loses one every 90 seconds.
  return std::max(1.0, failures) / std::max(0.001, windowSeconds);
}

// A store's keys are text: a NUL (which a user name may carry) would cut it.
std::string KeyPart(const std::string& text) {
  std::string out = text;
  std::replace(out.begin(), out.end(), '\0', '?');
  return out;
}

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

LoginThrottle::LoginThrottle(const LoginThrottleSettings& settings, std::shared_ptr<Storage> shared,
                             std::string scope)
    : settings_(settings),
      pairRule_{Rate(settings.failuresPerPair, settings.windowSeconds),
                std::max(1.0, 1.0 * settings.failuresPerPair), kNoBackOff},
      addressRule_{Rate(settings.failuresPerAddress, settings.windowSeconds),
                   std::max(1.0, 1.0 * settings.failuresPerAddress), kNoBackOff},
      accountRule_{Rate(settings.accountFailuresBeforeBackOff, settings.windowSeconds), kNoBackOff,
                   1.0 * settings.accountFailuresBeforeBackOff},
      shared_(shared && shared->SharesLimitCounters() ? std::move(shared) : nullptr),
      scope_(KeyPart(scope)) {}

LoginThrottle::Keys LoginThrottle::KeysFor(const std::string& account, const std::string& address) const {
  const std::string a = KeyPart(account), ip = KeyPart(address);
  return {scope_ + "\npair\n" + a + "\n" + ip, scope_ + "\naddress\n" + ip, scope_ + "\naccount\n" + a};
}

double LoginThrottle::Decayed(const LimitCounter& c, const Rule& rule, double now) {
  return std::max(0.0, c.level - std::max(0.0, now - c.at) * rule.perSecond);
}

// A pair or an address whose allowance is spent waits for its counter to
// decay below it; the account's back-off holds only addresses that have
// failed on it (their pair's counter is not back at zero).
double LoginThrottle::Wait(const LimitCounter& pair, const LimitCounter& address, const LimitCounter& account,
                           double now) const {
  const double pairLevel = Decayed(pair, pairRule_, now);
  // One below the allowance leaves room for the failure this try may add. With an allowance of 10,
  // ten quick failures give level 10, one above 9, so the wait is 90 seconds.
  if (pairLevel > pairRule_.allowance - 1)
    return (pairLevel - (pairRule_.allowance - 1)) / pairRule_.perSecond;
  const double addressLevel = Decayed(address, addressRule_, now);
  if (addressLevel > addressRule_.allowance - 1)
    return (addressLevel - (addressRule_.allowance - 1)) / addressRule_.perSecond;
  if (pairLevel <= 0) return 0;
  return std::max(0.0, account.until - now);
}

double LoginThrottle::WaitFor(const std::string& account, const std::string& address, double now) {
  const Keys k = KeysFor(account, address);
  if (shared_) {
    const LimitCounters c = shared_->ReadLimitCounters({k.pair, k.address, k.account});
    if (c.counters.size() != 3) return 0;
    return Wait(c.counters[0], c.counters[1], c.counters[2], c.now);
  }
  std::lock_guard lock(mutex_);
  const auto find = [&](const std::string& key) {
    const auto it = counters_.find(key);
    return it == counters_.end() ? LimitCounter{} : it->second;
  };
  return Wait(find(k.pair), find(k.address), find(k.account), now);
}

// The caller holds mutex_. The stored rule pointer stays valid because the mutex member keeps this
// object from being copied or moved.
void LoginThrottle::Add(const std::string& key, const Rule& rule, double now) {
  LimitCounter& c = counters_[key];
  rules_[key] = &rule;
  // Decay needs the old c.at, so the level is updated before the time.
  c.level = Decayed(c, rule, now) + 1;
  c.at = std::max(c.at, now);
  // Above a threshold of 10, level 11 waits 2 seconds, level 12 waits 4, and from level 20 the
  // default maximum of 900 applies. Capping the exponent keeps exp2 finite.
  const double beyond = c.level - rule.backOffAbove;
  if (beyond > 0)
    c.until =
        std::max(c.until, now + std::min(settings_.maxBackOffSeconds, std::exp2(std::min(beyond, 30.0))));
}

// A counter that has decayed to nothing, its back-off over, holds no
// information: dropped, so made-up names and addresses cannot grow the
// counts without bound.
void LoginThrottle::Forget(double now) {
  if (counters_.size() < 4096 && now - lastSweep_ < kSweepSeconds) return;
  lastSweep_ = now;
  for (auto it = counters_.begin(); it != counters_.end();) {
    if (it->second.until <= now && Decayed(it->second, *rules_.at(it->first), now) <= 0) {
      // The rule goes first, because it->first dies with the counter.
      rules_.erase(it->first);
      it = counters_.erase(it);
    } else {
      ++it;
    }
  }
}

void LoginThrottle::Failed(const std::string& account, const std::string& address, double now) {
  const Keys k = KeysFor(account, address);
  if (shared_) {
    // The lock covers only claiming the sweep: one of several failing threads gets it, and no
    // thread holds the mutex during a store call.
    bool sweep = false;
    {
      std::lock_guard lock(mutex_);
      const double t = SteadySeconds();
      if (t - lastSweep_ >= kSweepSeconds) sweep = true, lastSweep_ = t;
    }
    if (sweep) shared_->ForgetLimitCounters();
    for (const auto& [key, rule] : {std::pair{&k.pair, &pairRule_}, std::pair{&k.address, &addressRule_},
                                    std::pair{&k.account, &accountRule_}})
      shared_->AddToLimitCounter(*key, rule->perSecond, rule->backOffAbove, settings_.maxBackOffSeconds);
    return;
  }
  std::lock_guard lock(mutex_);
  Forget(now);
  Add(k.pair, pairRule_, now);
  Add(k.address, addressRule_, now);
  Add(k.account, accountRule_, now);
}

}  // namespace moto::backend
