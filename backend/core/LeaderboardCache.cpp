#include "backend/core/LeaderboardCache.h"

#include <mutex>

namespace moto::backend {

namespace {

using KeyView = std::tuple<std::string_view, std::string_view, int, int>;

// The first few pages of a board are what the game's level panel and most
// players read; a page starting deeper is read again too seldom to keep.
constexpr int kDeepestKept = 100;

}  // namespace

LeaderboardCache::LeaderboardCache(std::size_t maxPages) : maxPages_(maxPages) {}

LeaderboardCache::Page LeaderboardCache::Find(std::string_view titleId, std::string_view statistic, int start,
                                              int max, std::uint64_t version) const {
  if (maxPages_ == 0) return nullptr;
  std::shared_lock lock(mutex_);
  const auto found = pages_.find(KeyView{titleId, statistic, start, max});
  return found == pages_.end() || found->second.version != version ? nullptr : found->second.page;
}

void LeaderboardCache::Keep(std::string_view titleId, std::string_view statistic, int start, int max,
                            Page page, std::uint64_t version) {
  if (maxPages_ == 0 || start >= kDeepestKept) return;
  std::unique_lock lock(mutex_);
  const auto found = pages_.find(KeyView{titleId, statistic, start, max});
  if (found != pages_.end()) {
    // A reader that saw the board at an older version comes late: keep the newer page.
    if (version > found->second.version) found->second = {std::move(page), version};
    return;
  }
  if (pages_.size() >= maxPages_) pages_.clear();
  pages_.emplace(Key{std::string(titleId), std::string(statistic), start, max},
                 Kept{std::move(page), version});
}

}  // namespace moto::backend
