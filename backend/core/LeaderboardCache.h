// The pages of the leaderboards players read most (the top ten of a level),
// kept encoded while the store stays as it was. The store names its state
// with a version that any commit changes, whoever makes it (this service,
// another server on the same file, an operator's command): a page is served
// only for the version it was read at or after, so a read after an
// acknowledged write always sees that write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/wire/ServiceRecords.h"

namespace moto::backend {

// A page of a board and its wire form.
struct LeaderboardPage {
  LeaderboardReply reply;
  std::string json;
};

class LeaderboardCache {
 public:
  using Page = std::shared_ptr<const LeaderboardPage>;
  // No pages at all when maxPages is 0.
  explicit LeaderboardCache(std::size_t maxPages);

  // The page kept for the board's start and size at the store's `version`, or null.
  Page Find(std::string_view titleId, std::string_view statistic, int start, int max,
            std::uint64_t version) const;
  // Keeps a page read from the store once it was at `version` (the version
  // taken before the read: a commit in between only makes it miss sooner).
  void Keep(std::string_view titleId, std::string_view statistic, int start, int max, Page page,
            std::uint64_t version);

  bool enabled() const { return maxPages_ > 0; }

 private:
  using Key = std::tuple<std::string, std::string, int, int>;

  std::size_t maxPages_;
  mutable std::shared_mutex mutex_;
  std::uint64_t version_ = 0;  // of every page kept
  std::map<Key, Page, std::less<>> pages_;
};

}  // namespace moto::backend
