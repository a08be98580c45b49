// Sign-in tickets found in the store lately, so that a player's stream of
// requests does not read the store for every one of them. A ticket is
// trusted from memory for at most `recheckMicros` after it was read: a
// ticket revoked elsewhere (an operator's ban, another server on the same
// database) is refused within that bound; one revoked here, at once.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "backend/core/Storage.h"

namespace moto::backend {

class TicketCache {
 public:
  // Nothing kept when maxTickets or recheckMicros is 0.
  TicketCache(std::size_t maxTickets, std::int64_t recheckMicros);

  // The row read for the ticket's hash no longer than the bound before
  // `nowMicros`, or none (then the store is asked).
  std::optional<TicketRow> Find(const std::string& ticketHash, std::int64_t nowMicros) const;
  // The row the store gave for the hash, read at `nowMicros` in the
  // revocation `round` taken before the read: a row read while a player's
  // tickets were being revoked is not kept.
  void Keep(const std::string& ticketHash, const TicketRow& row, std::int64_t nowMicros, std::uint64_t round);
  std::uint64_t round() const { return revocations_; }
  // Every ticket of the player (it was banned here), once the store has
  // dropped them.
  void Forget(const std::string& playerId);

 private:
  struct Entry {
    TicketRow row;
    std::int64_t readAt = 0;  // Unix microseconds
  };
  // Shards, each behind its own lock: the connection threads all
  // authenticate at once.
  struct Shard {
    mutable std::mutex mutex;
    std::unordered_map<std::string, Entry> tickets;
  };
  static constexpr std::size_t kShards = 16;
  Shard& ShardOf(const std::string& ticketHash) const;

  std::size_t maxPerShard_;
  std::int64_t recheckMicros_;
  std::atomic<std::uint64_t> revocations_{0};
  mutable std::array<Shard, kShards> shards_;
};

}  // namespace moto::backend
