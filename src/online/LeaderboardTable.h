// One level's last fetched leaderboard as the game keeps it: names (or
// player identifiers) with their statistic values, in the rank order the
// back-end sent them; a name appears at most once.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace moto {

class LeaderboardTable {
 public:
  using Entry = std::pair<std::string, std::uint32_t>;  // value: the statistic's 32-bit pattern

  // False (and nothing added) when `key` is already in the table.
  bool Add(const std::string& key, std::uint32_t value) {
    if (Contains(key)) return false;
    entries_.emplace_back(key, value);
    return true;
  }
  bool Contains(const std::string& key) const {
    for (const Entry& e : entries_)
      if (e.first == key) return true;
    return false;
  }
  void Clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const Entry& operator[](std::size_t i) const { return entries_[i]; }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace moto
