// The public web pages of the boards, served by motocross-server beside its
// API: "/" (every career level by pack, with its top three), "/level/N"
// (a level's board, 100 places a page) and "/player/ID" (one player's best
// time and place on every level). Read-only, server-rendered HTML with a
// stylesheet and no script; every stored text is escaped, and a strict
// Content-Security-Policy forbids inline script should any slip through.
// Pages are cached a few seconds, so a busy page costs the database one
// read per few seconds. Independent of the connection layer: a target in,
// a page out.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "backend/core/ServiceCore.h"
#include "backend/server/HttpMessage.h"

namespace moto::backend {

struct WebPagesSettings {
  // Names of career levels 1-20 ("Level N" where a name is missing).
  std::vector<std::string> levelNames;
  double cacheSeconds = 5;
  std::size_t cachedPagesMax = 2000;
};

class WebPages {
 public:
  WebPages(ServiceCore& core, WebPagesSettings settings);

  // Whether a GET of this path is one of the pages (else it is the API's).
  static bool IsPage(const std::string& path);
  // The page for a GET target (path and query); a plain 404 page when there
  // is none.
  HttpResponse Render(const std::string& target);

  // The names in DIR/lvl1.json ... lvl20.json ("name"); missing ones empty.
  static std::vector<std::string> LevelNamesFrom(const std::string& dir);
  // A time as the game shows it: minutes:seconds:hundredths of the negated
  // statistic value.
  static std::string TimeText(std::int32_t value);

 private:
  using Clock = std::chrono::steady_clock;
  struct Cached {
    HttpResponse page;
    Clock::time_point until;
  };
  HttpResponse Build(const std::string& target);
  HttpResponse Home();
  HttpResponse Level(int level, int page);
  HttpResponse Player(const std::string& id);
  std::string LevelName(int level) const;

  ServiceCore& core_;
  WebPagesSettings settings_;
  std::mutex mutex_;
  std::map<std::string, Cached> cache_;
};

}  // namespace moto::backend
