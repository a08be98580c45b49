/*
 * Answers a GET target with a finished HTML page or the stylesheet. Render looks in the cache
 * first and otherwise has Build pick the page by path; the page builders read the boards through
 * ServiceCore and wrap their HTML with Page. Render then adds the security and caching headers and
 * keeps the result for a few seconds. The cache is the state that concurrent calls share, and its
 * mutex is held for lookups and inserts but not while a page is built. Stored text must pass
 * through Escape exactly once on its way into a page.
 */
#include "backend/server/WebPages.h"

#include <charconv>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

namespace moto::backend {

namespace {

constexpr int kLevels = 20;
// Must divide kLevels evenly: Home shows 20 / 4 = 5 packs, and levels left over by the division
// would not appear.
constexpr int kLevelsPerPack = 4;
constexpr int kPlacesPerPage = 100;

// Text from the database or the address, made safe between tags and inside
// quoted attributes.
std::string Escape(const std::string& text) {
  // Works byte by byte, which is fine for UTF-8: the bytes of a multi-byte character are all above
  // ASCII and match none of the cases.
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Takes microseconds since 1970 and gives the UTC day: 86400000000 becomes 86400 seconds and so
// "1970-01-02".
std::string DateText(std::int64_t micros) {
  const std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
  std::tm t{};
  // gmtime_r fills our own tm; plain gmtime shares one buffer between threads.
  gmtime_r(&seconds, &t);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &t);
  return text;
}

// Returns HTML that is already escaped, so callers add it as it is; escaping it again would show
// the markup of the unnamed case.
std::string RiderName(const std::optional<std::string>& displayName) {
  return displayName ? Escape(*displayName) : std::string("<span class=\"unnamed\">(no name)</span>");
}

// Served at /style.css and not written into the pages, because the Content-Security-Policy set in
// Render allows styles from the server's own address only.
const char* const kStyle = R"css(
body { font-family: "DejaVu Sans", "Noto Sans CJK SC", sans-serif; margin: 0 auto; max-width: 60rem;
       padding: 0.5rem 1rem; color: #1d2228; background: #f4f1ea; }
header a { color: inherit; text-decoration: none; }
h1 { font-size: 1.6rem; margin: 0.6rem 0; }
h2 { font-size: 1.2rem; margin: 1.2rem 0 0.4rem; border-bottom: 2px solid #d2561e; }
a { color: #a63c0f; }
table { border-collapse: collapse; width: 100%; margin-bottom: 0.8rem; }
th, td { text-align: start; padding: 0.35rem 0.5rem; border-bottom: 1px solid #ddd6c8; }
th { background: #e7e0d2; font-weight: 600; }
td.num, th.num { text-align: end; font-variant-numeric: tabular-nums; }
.packs { display: grid; grid-template-columns: repeat(auto-fill, minmax(17rem, 1fr)); gap: 0 1rem; }
.level h3 { font-size: 1rem; margin: 0.8rem 0 0.2rem; }
.unnamed { color: #7a7468; font-style: italic; }
.checked { color: #2e7d32; font-weight: 700; margin-inline-start: 0.3rem; }
nav.pages { margin: 0.6rem 0; }
nav.pages a { margin-inline-end: 1rem; }
footer { color: #7a7468; font-size: 0.8rem; margin: 1.5rem 0; }
@media (max-width: 30rem) { body { padding: 0.3rem 0.5rem; } th, td { padding: 0.3rem 0.25rem; } }
)css";

// After a time that a checked run gave (the server rode the run again).
const char* const kCheckedMark = "<span class=\"checked\" title=\"Run checked\">&#x2713;</span>";

std::string TimeCell(std::int32_t value, bool verified) {
  return "<td class=\"num\">" + WebPages::TimeText(value) + (verified ? kCheckedMark : "") + "</td>";
}

// Escapes the title but inserts the body as it stands: callers pass the title raw and must have
// escaped every stored text in the body.
HttpResponse Page(int status, const std::string& title, const std::string& body) {
  HttpResponse r;
  r.status = status;
  r.contentType = "text/html; charset=utf-8";
  r.body =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>" +
      Escape(title) +
      " - Motocross boards</title>"
      "<link rel=\"stylesheet\" href=\"/style.css\"></head><body>"
      "<header><h1><a href=\"/\">Motocross boards</a></h1></header><main>" +
      body + "</main><footer>Best times of the career levels. Times are minutes:seconds:hundredths. " +
      std::string(kCheckedMark) +
      " marks a time whose run the server rode again with the game and found the same.</footer>"
      "</body></html>\n";
  return r;
}

HttpResponse NotFound() { return Page(404, "Not found", "<h2>Not found</h2><p>There is no such page.</p>"); }

// The whole text has to be the number, so "/level/3x" and "page=2&a=1" end as 404 pages.
bool ParseNumber(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// The key of a level in the store, such as "level7". Player compares entries with it, so reads and
// comparisons share one spelling.
std::string Statistic(int level) { return "level" + std::to_string(level); }

}  // namespace

WebPages::WebPages(ServiceCore& core, WebPagesSettings settings)
    : core_(core), settings_(std::move(settings)) {}

// Expects the path without its query. A prefix match is enough here: "/level/abc" counts as a page
// and gets its 404 from Build. A new page needs its path both here and in Build.
bool WebPages::IsPage(const std::string& path) {
  return path == "/" || path == "/style.css" || path.rfind("/level/", 0) == 0 ||
         path.rfind("/player/", 0) == 0;
}

std::string WebPages::TimeText(std::int32_t value) {
  // Widened before negating, since the lowest 32-bit value has no positive counterpart in 32 bits.
  const std::int64_t t = -static_cast<std::int64_t>(value);
  const std::int64_t s = t < 300 ? t : t / 100;
  auto two = [](std::int64_t n) {
    std::string text = std::to_string(n);
    return text.size() == 1 ? "0" + text : text;
  };
  // For -8345, t is 8345 and s is 83, which gives "01:23:45". Minutes are not wrapped into hours,
  // so they may grow past two digits.
  return two(s / 60) + ":" + two(s % 60) + ":" + two(t % 100);
}

// The result has kLevels entries whatever is found, with level N at index N - 1; a file that is
// absent or unusable leaves its entry empty, and LevelName fills in for it.
std::vector<std::string> WebPages::LevelNamesFrom(const std::string& dir) {
  std::vector<std::string> names(kLevels);
  for (int level = 1; level <= kLevels; ++level) {
    std::ifstream in(dir + "/lvl" + std::to_string(level) + ".json");
    if (!in) continue;
    // The false turns exceptions off: broken JSON yields a discarded value, which is not an object
    // and fails the next test.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_object() && doc.contains("name") && doc["name"].is_string()) names[level - 1] = doc["name"];
  }
  return names;
}

std::string WebPages::LevelName(int level) const {
  // Level 0 would wrap to a huge index here and fail the bounds test below, so it gets the
  // fallback name too. The name is returned unescaped.
  const auto i = static_cast<std::size_t>(level - 1);
  if (i < settings_.levelNames.size() && !settings_.levelNames[i].empty()) return settings_.levelNames[i];
  return "Level " + std::to_string(level);
}

HttpResponse WebPages::Render(const std::string& target) {
  // Taken before the page is built, so the time spent building counts towards its age in the
  // cache.
  const auto now = Clock::now();
  {
    // The lock ends before Build, so a slow read holds up no other visitor. Two visitors who miss
    // at the same moment may both build the page, and the later one overwrites the entry.
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(target); it != cache_.end() && it->second.until > now) return it->second.page;
  }
  HttpResponse page = Build(target);
  // The headers go on before the page is stored, so a cached page carries them too.
  page.headers.emplace_back("Content-Security-Policy",
                            "default-src 'none'; style-src 'self'; img-src 'self'; base-uri 'none'; "
                            "form-action 'none'; frame-ancestors 'none'");
  page.headers.emplace_back("X-Content-Type-Options", "nosniff");
  page.headers.emplace_back("Referrer-Policy", "no-referrer");
  page.headers.emplace_back("Cache-Control",
                            "public, max-age=" + std::to_string(static_cast<int>(settings_.cacheSeconds)));
  // A failing store is not remembered: the next visit tries again.
  if (page.status != 503 && settings_.cacheSeconds > 0) {
    std::lock_guard lock(mutex_);
    // Expired entries are not removed one by one; they stay until the same target is built again
    // or this clears the whole map. The key is the full target, query included, and 404 pages are
    // kept as well.
    if (cache_.size() >= settings_.cachedPagesMax) cache_.clear();  // made-up addresses cannot grow it
    cache_[target] = {page, now + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(settings_.cacheSeconds))};
  }
  return page;
}

HttpResponse WebPages::Build(const std::string& target) {
  const std::size_t q = target.find('?');
  // Without a question mark q is npos, and substr then takes the whole target.
  const std::string path = target.substr(0, q);
  const std::string query = q == std::string::npos ? std::string() : target.substr(q + 1);
  if (path == "/") return Home();
  if (path == "/style.css") {
    HttpResponse r;
    r.contentType = "text/css; charset=utf-8";
    r.body = kStyle;
    return r;
  }
  if (path.rfind("/level/", 0) == 0) {
    int level = 0, page = 1;
    if (!ParseNumber(path.substr(7), level) || level < 1 || level > kLevels) return NotFound();
    // The query must be exactly page=N with N from 1 to 100, which bounds how deep a visitor can
    // make the store read: the last page starts at row 9900.
    if (!query.empty() &&
        (query.rfind("page=", 0) != 0 || !ParseNumber(query.substr(5), page) || page < 1 || page > 100))
      return NotFound();
    return Level(level, page);
  }
  if (path.rfind("/player/", 0) == 0) return Player(path.substr(8));
  return NotFound();
}

// Makes one store read per level, 20 for a page. A single failed read gives up the whole page with
// a 503, which Render does not cache, so no half-filled page is kept.
HttpResponse WebPages::Home() {
  std::string body;
  for (int pack = 1; pack <= kLevels / kLevelsPerPack; ++pack) {
    body += "<h2>Pack " + std::to_string(pack) + "</h2><div class=\"packs\">";
    // Pack 2 runs from level 5 to level 8.
    for (int level = (pack - 1) * kLevelsPerPack + 1; level <= pack * kLevelsPerPack; ++level) {
      auto board = core_.ReadBoard(Statistic(level), 0, 3);
      if (!board.ok()) return Page(503, "Unavailable", "<p>The boards cannot be read just now.</p>");
      body += "<section class=\"level\"><h3><a href=\"/level/" + std::to_string(level) + "\">" +
              std::to_string(level) + ". " + Escape(LevelName(level)) + "</a></h3><table>";
      int place = 1;
      for (const LeaderboardRow& row : board.value())
        body += "<tr><td class=\"num\">" + std::to_string(place++) +
                "</td><td><a dir=\"auto\" href=\"/player/" + Escape(row.playerId) + "\">" +
                RiderName(row.displayName) + "</a></td>" + TimeCell(row.value, row.verified) + "</tr>";
      if (board.value().empty()) body += "<tr><td>No times yet.</td></tr>";
      body += "</table></section>";
    }
    body += "</div>";
  }
  return Page(200, "Boards", body);
}

HttpResponse WebPages::Level(int level, int page) {
  // Rows count from 0 and places from 1: page 3 starts at row 200 and shows places 201 to 300.
  const int start = (page - 1) * kPlacesPerPage;
  // One more than a page tells whether there is a next one.
  auto board = core_.ReadBoard(Statistic(level), start, kPlacesPerPage);
  auto next = core_.ReadBoard(Statistic(level), start + kPlacesPerPage, 1);
  if (!board.ok() || !next.ok()) return Page(503, "Unavailable", "<p>The board cannot be read just now.</p>");
  // Left unescaped because it is used twice: the heading escapes it here, and Page escapes it for
  // the title.
  const std::string name = std::to_string(level) + ". " + LevelName(level);
  std::string body = "<h2>" + Escape(name) +
                     "</h2><table><thead><tr><th class=\"num\">Place</th><th>Rider</th>"
                     "<th class=\"num\">Time</th><th>Date</th></tr></thead><tbody>";
  int place = start + 1;
  for (const LeaderboardRow& row : board.value())
    body += "<tr><td class=\"num\">" + std::to_string(place++) + "</td><td><a dir=\"auto\" href=\"/player/" +
            Escape(row.playerId) + "\">" + RiderName(row.displayName) + "</a></td>" +
            TimeCell(row.value, row.verified) + "<td>" + DateText(row.reachedAt) + "</td></tr>";
  body += "</tbody></table>";
  if (board.value().empty()) body += "<p>No times on this page.</p>";
  const std::string here = "/level/" + std::to_string(level);
  body += "<nav class=\"pages\">";
  // The link to page 1 drops the query, so that page keeps one address and one cache entry.
  if (page > 1)
    body +=
        "<a href=\"" + here + (page == 2 ? "" : "?page=" + std::to_string(page - 1)) + "\">Higher places</a>";
  if (!next.value().empty())
    body += "<a href=\"" + here + "?page=" + std::to_string(page + 1) + "\">Lower places</a>";
  body += "</nav>";
  return Page(200, name, body);
}

HttpResponse WebPages::Player(const std::string& id) {
  auto standing = core_.ReadPlayerStanding(id);
  if (!standing.ok()) {
    // The difference matters to Render: a failing store must give a 503, which is not cached,
    // while other errors, such as an id the store refuses, become a 404 that is.
    if (standing.error().code == static_cast<int>(ErrorCode::ServiceUnavailable))
      return Page(503, "Unavailable", "<p>The boards cannot be read just now.</p>");
    return NotFound();
  }
  const PlayerStanding& p = standing.value();
  std::string body =
      "<h2 dir=\"auto\">" + RiderName(p.displayName) +
      "</h2><table><thead><tr><th>Level</th>"
      "<th class=\"num\">Time</th><th class=\"num\">Place</th><th>Date</th></tr></thead><tbody>";
  int shown = 0;
  // The outer loop puts the rows in level order whatever the order of the entries, and leaves out
  // statistics that are not career levels.
  for (int level = 1; level <= kLevels; ++level) {
    for (const PlayerEntry& e : p.entries) {
      if (e.statistic != Statistic(level)) continue;
      // The position counts from 0, so 0 is shown as place 1.
      body += "<tr><td><a href=\"/level/" + std::to_string(level) + "\">" + std::to_string(level) + ". " +
              Escape(LevelName(level)) + "</a></td>" + TimeCell(e.value, e.verified) + "<td class=\"num\">" +
              std::to_string(e.position + 1) + "</td><td>" + DateText(e.reachedAt) + "</td></tr>";
      ++shown;
    }
  }
  body += "</tbody></table>";
  if (shown == 0) body += "<p>No times yet.</p>";
  return Page(200, p.displayName.value_or("Rider"), body);
}

}  // namespace moto::backend
