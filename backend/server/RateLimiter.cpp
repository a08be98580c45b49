#include "backend/server/RateLimiter.h"

#include <algorithm>

namespace moto::backend {

RateLimiter::RateLimiter(double capacity, double windowSeconds)
    : capacity_(std::max(1.0, capacity)), perSecond_(capacity_ / std::max(0.001, windowSeconds)) {}

RateLimiter::Bucket& RateLimiter::Refilled(const std::string& key, double now) {
  auto [it, added] = buckets_.try_emplace(key, Bucket{capacity_, now});
  Bucket& b = it->second;
  if (!added) {
    b.tokens = std::min(capacity_, b.tokens + std::max(0.0, now - b.at) * perSecond_);
    b.at = now;
  }
  return b;
}

// A bucket that would be full again holds no information: drop it.
void RateLimiter::Forget(double now) {
  if (buckets_.size() < 4096 && now - lastSweep_ < 60) return;
  lastSweep_ = now;
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    const Bucket& b = it->second;
    if (b.tokens + (now - b.at) * perSecond_ >= capacity_)
      it = buckets_.erase(it);
    else
      ++it;
  }
}

bool RateLimiter::Take(const std::string& key, double now) {
  std::lock_guard lock(mutex_);
  Forget(now);
  Bucket& b = Refilled(key, now);
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

// Looking never adds a bucket: only Take does, and Take sweeps.
bool RateLimiter::HasToken(const std::string& key, double now) {
  std::lock_guard lock(mutex_);
  if (!buckets_.contains(key)) return true;
  return Refilled(key, now).tokens >= 1.0;
}

bool RateLimiter::IsFull(const std::string& key, double now) {
  std::lock_guard lock(mutex_);
  const auto it = buckets_.find(key);
  return it == buckets_.end() || it->second.tokens + (now - it->second.at) * perSecond_ >= capacity_;
}

double RateLimiter::SecondsToToken(const std::string& key, double now) {
  std::lock_guard lock(mutex_);
  if (!buckets_.contains(key)) return 0;
  const Bucket& b = Refilled(key, now);
  return b.tokens >= 1.0 ? 0.0 : (1.0 - b.tokens) / perSecond_;
}

}  // namespace moto::backend
