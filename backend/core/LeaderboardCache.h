// The pages of the leaderboards players read most (the top ten of a level),
// kept encoded while their board stays as it was. The store names each
// board's state with a version that any commit changing that board changes,
// whoever makes it (this service, another server on the same file, an
// operator's command): a page is served only at the version it was read at,
// so a read after an acknowledged write always sees that write, and a best
// time on one level leaves every other level's pages kept.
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

  // The page kept for the board's start and size at the board's `version`, or null.
  Page Find(std::string_view titleId, std::string_view statistic, int start, int max,
            std::uint64_t version) const;
  // Keeps a page read from the store once the board was at `version` (the
  // version taken before the read: a commit in between only makes it miss).
  // Pages deep in a board, read seldom twice, are not kept.
  void Keep(std::string_view titleId, std::string_view statistic, int start, int max, Page page,
            std::uint64_t version);

  bool enabled() const { return maxPages_ > 0; }

 private:
  using Key = std::tuple<std::string, std::string, int, int>;

  struct Kept {
    Page page;
    std::uint64_t version;  // of its board
  };

  std::size_t maxPages_;
  mutable std::shared_mutex mutex_;
  std::map<Key, Kept, std::less<>> pages_;
};

}  // namespace moto::backend
