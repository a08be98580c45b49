#include "backend/core/LeaderboardCache.h"

#include <mutex>

namespace moto::backend {

namespace {

using KeyView = std::tuple<std::string_view, std::string_view, int, int>;

}  // namespace

LeaderboardCache::LeaderboardCache(std::size_t maxPages) : maxPages_(maxPages) {}

LeaderboardCache::Page LeaderboardCache::Find(std::string_view titleId, std::string_view statistic, int start,
                                              int max, std::uint64_t version) const {
  if (maxPages_ == 0) return nullptr;
  std::shared_lock lock(mutex_);
  if (version != version_) return nullptr;
  const auto found = pages_.find(KeyView{titleId, statistic, start, max});
  return found == pages_.end() ? nullptr : found->second;
}

void LeaderboardCache::Keep(std::string_view titleId, std::string_view statistic, int start, int max,
                            Page page, std::uint64_t version) {
  if (maxPages_ == 0) return;
  std::unique_lock lock(mutex_);
  if (version != version_) {
    // The store has moved on (or this page was read before a reader that
    // saw it move): pages of another version are of no more use.
    if (version < version_) return;
    pages_.clear();
    version_ = version;
  }
  if (pages_.size() >= maxPages_) pages_.clear();
  pages_.insert_or_assign(Key{std::string(titleId), std::string(statistic), start, max}, std::move(page));
}

}  // namespace moto::backend
