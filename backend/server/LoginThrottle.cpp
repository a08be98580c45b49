#include "backend/server/LoginThrottle.h"

#include <algorithm>
#include <cmath>

namespace moto::backend {

LoginThrottle::LoginThrottle(const LoginThrottleSettings& settings)
    : settings_(settings),
      byPair_(settings.failuresPerPair, settings.windowSeconds),
      byAddress_(settings.failuresPerAddress, settings.windowSeconds) {}

std::string LoginThrottle::PairKey(const std::string& account, const std::string& address) {
  return account + '\n' + address;
}

LoginThrottle::AccountState& LoginThrottle::Decayed(const std::string& account, double now) {
  AccountState& s = accounts_[account];
  const double perSecond = settings_.accountFailuresBeforeBackOff / std::max(0.001, settings_.windowSeconds);
  s.failures = std::max(0.0, s.failures - std::max(0.0, now - s.at) * perSecond);
  s.at = now;
  return s;
}

// An account whose failures have decayed and whose back-off is over holds
// no information: drop it, so made-up account names cannot grow the map.
void LoginThrottle::Forget(double now) {
  if (accounts_.size() < 4096 && now - lastSweep_ < 60) return;
  lastSweep_ = now;
  const double perSecond = settings_.accountFailuresBeforeBackOff / std::max(0.001, settings_.windowSeconds);
  std::erase_if(accounts_, [&](const auto& entry) {
    const AccountState& s = entry.second;
    return s.until <= now && s.failures - (now - s.at) * perSecond <= 0;
  });
}

double LoginThrottle::WaitFor(const std::string& account, const std::string& address, double now) {
  const std::string pair = PairKey(account, address);
  if (!byPair_.HasToken(pair, now)) return byPair_.SecondsToToken(pair, now);
  if (!byAddress_.HasToken(address, now)) return byAddress_.SecondsToToken(address, now);
  // The back-off only holds addresses that have failed on this account.
  if (byPair_.IsFull(pair, now)) return 0;
  std::lock_guard lock(mutex_);
  const auto it = accounts_.find(account);
  return it == accounts_.end() ? 0 : std::max(0.0, it->second.until - now);
}

void LoginThrottle::Failed(const std::string& account, const std::string& address, double now) {
  byPair_.Take(PairKey(account, address), now);
  byAddress_.Take(address, now);
  std::lock_guard lock(mutex_);
  Forget(now);
  AccountState& s = Decayed(account, now);
  s.failures += 1;
  const double beyond = s.failures - settings_.accountFailuresBeforeBackOff;
  if (beyond > 0)
    s.until =
        std::max(s.until, now + std::min(settings_.maxBackOffSeconds, std::exp2(std::min(beyond, 30.0))));
}

}  // namespace moto::backend
