// Token buckets by key (a client address, an account): `capacity` requests
// at once, refilled at `capacity` per `windowSeconds`. Thread-safe; idle
// keys are forgotten, so hostile clients cannot grow it without bound.
#pragma once

#include <array>
#include <map>
#include <mutex>
#include <string>

namespace moto::backend {

class RateLimiter {
 public:
  RateLimiter(double capacity, double windowSeconds);

  // Takes one token; false (nothing taken) when the key has none left.
  bool Take(const std::string& key, double nowSeconds);
  // Whether Take would succeed, without taking.
  bool HasToken(const std::string& key, double nowSeconds);
  // Whether the key has every token (it took none lately).
  bool IsFull(const std::string& key, double nowSeconds);
  // Seconds until the key has a token again; 0 when it has one.
  double SecondsToToken(const std::string& key, double nowSeconds);

 private:
  struct Bucket {
    double tokens;
    double at;
  };
  // Keys are spread over shards, each behind its own lock: every request
  // of every connection thread takes a token.
  struct Shard {
    std::mutex mutex;
    std::map<std::string, Bucket> buckets;
    double lastSweep = 0;
  };
  static constexpr std::size_t kShards = 16;
  Shard& ShardOf(const std::string& key);
  Bucket& Refilled(Shard& shard, const std::string& key, double now);
  void Forget(Shard& shard, double now);

  double capacity_;
  double perSecond_;
  std::array<Shard, kShards> shards_;
};

}  // namespace moto::backend
