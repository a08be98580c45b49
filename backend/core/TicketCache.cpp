#include "backend/core/TicketCache.h"

#include <functional>

namespace moto::backend {

TicketCache::TicketCache(std::size_t maxTickets, std::int64_t recheckMicros)
    : maxPerShard_(recheckMicros > 0 ? (maxTickets + kShards - 1) / kShards : 0),
      recheckMicros_(recheckMicros) {}

TicketCache::Shard& TicketCache::ShardOf(const std::string& ticketHash) const {
  // The hash is SHA-256 in hex: its characters are already uniform.
  return shards_[std::hash<std::string>{}(ticketHash) % kShards];
}

std::optional<TicketRow> TicketCache::Find(const std::string& ticketHash, std::int64_t nowMicros) const {
  if (maxPerShard_ == 0) return std::nullopt;
  Shard& shard = ShardOf(ticketHash);
  std::lock_guard lock(shard.mutex);
  const auto found = shard.tickets.find(ticketHash);
  // A clock set back (tests, a corrected wall clock) reads again too.
  if (found == shard.tickets.end() || nowMicros < found->second.readAt ||
      nowMicros - found->second.readAt >= recheckMicros_)
    return std::nullopt;
  return found->second.row;
}

void TicketCache::Keep(const std::string& ticketHash, const TicketRow& row, std::int64_t nowMicros,
                       std::uint64_t round) {
  if (maxPerShard_ == 0) return;
  Shard& shard = ShardOf(ticketHash);
  std::lock_guard lock(shard.mutex);
  // Under the shard's lock: a Forget that began after the check has this
  // shard still to sweep, and sweeps the row away.
  if (round != revocations_) return;
  // Full: every entry is at most one bound from being read again anyway.
  if (shard.tickets.size() >= maxPerShard_ && !shard.tickets.contains(ticketHash)) shard.tickets.clear();
  shard.tickets.insert_or_assign(ticketHash, Entry{row, nowMicros});
}

void TicketCache::Forget(const std::string& playerId) {
  ++revocations_;
  for (Shard& shard : shards_) {
    std::lock_guard lock(shard.mutex);
    std::erase_if(shard.tickets, [&](const auto& kept) { return kept.second.row.playerId == playerId; });
  }
}

}  // namespace moto::backend
