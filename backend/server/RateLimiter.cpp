/*
 * Limits how often each key may act with token buckets: Take spends a token, the other calls only
 * report. Tokens are worked out from the time since the bucket's last update, without a timer. A
 * key hashes to one shard, whose mutex guards its bucket, so keys in different shards do not block
 * each other.
 */
#include "backend/server/RateLimiter.h"

#include <algorithm>
#include <functional>

namespace moto::backend {

// With a capacity below one, Take could never succeed.
RateLimiter::RateLimiter(double capacity, double windowSeconds)
    : capacity_(std::max(1.0, capacity)), perSecond_(capacity_ / std::max(0.001, windowSeconds)) {}

RateLimiter::Shard& RateLimiter::ShardOf(const std::string& key) {
  return shards_[std::hash<std::string>{}(key) % kShards];
}

// The caller holds the shard's mutex while it uses the returned reference.
RateLimiter::Bucket& RateLimiter::Refilled(Shard& shard, const std::string& key, double now) {
  auto [it, added] = shard.buckets.try_emplace(key, Bucket{capacity_, now});
  Bucket& b = it->second;
  if (!added) {
    b.tokens = std::min(capacity_, b.tokens + std::max(0.0, now - b.at) * perSecond_);
    b.at = now;
  }
  return b;
}

// A bucket that would be full again holds no information: drop it.
void RateLimiter::Forget(Shard& shard, double now) {
  if (shard.buckets.size() < 4096 / kShards && now - shard.lastSweep < 60) return;
  shard.lastSweep = now;
  for (auto it = shard.buckets.begin(); it != shard.buckets.end();) {
    const Bucket& b = it->second;
    if (b.tokens + (now - b.at) * perSecond_ >= capacity_)
      it = shard.buckets.erase(it);
    else
      ++it;
  }
}

bool RateLimiter::Take(const std::string& key, double now) {
  Shard& shard = ShardOf(key);
  std::lock_guard lock(shard.mutex);
  // Sweeping after Refilled could erase the bucket b refers to, since a new one is full.
  Forget(shard, now);
  Bucket& b = Refilled(shard, key, now);
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

// Looking never adds a bucket: only Take does, and Take sweeps.
bool RateLimiter::HasToken(const std::string& key, double now) {
  Shard& shard = ShardOf(key);
  std::lock_guard lock(shard.mutex);
  if (!shard.buckets.contains(key)) return true;
  return Refilled(shard, key, now).tokens >= 1.0;
}

bool RateLimiter::IsFull(const std::string& key, double now) {
  Shard& shard = ShardOf(key);
  std::lock_guard lock(shard.mutex);
  const auto it = shard.buckets.find(key);
  return it == shard.buckets.end() || it->second.tokens + (now - it->second.at) * perSecond_ >= capacity_;
}

double RateLimiter::SecondsToToken(const std::string& key, double now) {
  Shard& shard = ShardOf(key);
  std::lock_guard lock(shard.mutex);
  if (!shard.buckets.contains(key)) return 0;
  const Bucket& b = Refilled(shard, key, now);
  // At 10 tokens per 60 seconds with 0.4 left, the wait is 0.6 / (1/6) = 3.6 seconds.
  return b.tokens >= 1.0 ? 0.0 : (1.0 - b.tokens) / perSecond_;
}

}  // namespace moto::backend
