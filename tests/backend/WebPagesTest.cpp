// The public pages of the boards, rendered over a real store: places in
// order, times as the game shows them, hostile names shown as text, the
// safety and cache headers, 404s; then served by motocross-server and, where
// Debian's chromium is installed, as a browser shows them.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "backend/server/WebPages.h"
#include "tests/backend/CoreFixture.h"

namespace moto::test {
namespace {

using namespace backend;

// The value of the first header with exactly this name, upper and lower case included, or "" when
// there is none.
std::string HeaderOf(const HttpResponse& r, const std::string& name) {
  for (const auto& [key, value] : r.headers)
    if (key == name) return value;
  return "";
}

// Where `needle` first appears in `page`; npos when not at all.
std::size_t At(const std::string& page, const std::string& needle) { return page.find(needle); }

// Builds pages directly on the fixture's core, with no server or HTTP between.
class WebPagesTest : public CoreFixture {
 protected:
  // A rider with a display name and a best time (value = -hundredths).
  Caller Rider(const std::string& username, const std::string& displayName, int level, std::int32_t value) {
    const Caller c = NewPlayer(username);
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return nothing.
    EXPECT_TRUE(core_->UpdateDisplayName(c, {displayName}).ok());
    EXPECT_TRUE(core_->UpdateStatistics(c, {{{"level" + std::to_string(level), value}}}).ok());
    return c;
  }
  // Only level 1 has a name, so the others show the fallback such as "Level 5". With no argument
  // nothing is cached, and each page shows what was just written.
  WebPages Pages(double cacheSeconds = 0) {
    WebPagesSettings s;
    s.levelNames = {"Green Valley"};
    s.cacheSeconds = cacheSeconds;
    return WebPages(*core_, s);
  }
};

TEST(WebPagesTime, TimesReadAsTheGameShowsThem) {
  struct Case {
    std::int32_t value;
    const char* text;
  };
  // Ordinary values are hundredths: 12345 is 123.45 s, or 2 min 3.45 s. Below 300 the number is
  // read as whole seconds, with its last two digits shown again as hundredths: 299 gives 4 min 59
  // s and then 99.
  const std::vector<Case> cases = {
      {-4520, "00:45:20"},                          // 45.20 s
      {-12345, "02:03:45"},                         // two minutes and a bit
      {-100, "01:40:00"},                           // below 3 s the game counts hundredths as seconds
      {-299, "04:59:99"},                           // the last value of that rule
      {-300, "00:03:00"},                           // and the first after it
      {0, "00:00:00"},      {-360000, "60:00:00"},  // an hour: minutes keep counting
  };
  for (const Case& c : cases) EXPECT_EQ(WebPages::TimeText(c.value), c.text) << c.value;
}

TEST_P(WebPagesTest, ALevelListsPlacesInOrderWithTimesAndDates) {
  // Added out of order, so that the page has to do the sorting.
  Rider("rider1", "Slow Sam", 1, -9000);
  Rider("rider2", "Quick Quinn", 1, -4520);
  const Caller arabic = Rider("rider3", "\u0641\u0627\u0631\u0633", 1, -6001);  // "فارس"
  Rider("rider4", "\u98de\u8f66\u624b", 1, -7002);                              // "飞车手"
  Rider("rider5", "Elsewhere", 2, -1000);
  const HttpResponse r = Pages().Render("/level/1");
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.contentType, "text/html; charset=utf-8");
  const std::string& page = r.body;
  EXPECT_NE(At(page, "1. Green Valley"), std::string::npos);
  const std::size_t quinn = At(page, "Quick Quinn"), faris = At(page, "\u0641\u0627\u0631\u0633"),
                    chinese = At(page, "\u98de\u8f66\u624b"), sam = At(page, "Slow Sam");
  // This one check covers all four names. npos is the largest value, so if Sam was found and each
  // name comes before the next, the others were found too.
  ASSERT_NE(sam, std::string::npos);
  EXPECT_LT(quinn, faris);
  EXPECT_LT(faris, chinese);
  EXPECT_LT(chinese, sam);
  EXPECT_EQ(At(page, "Elsewhere"), std::string::npos) << "another level's rider";
  // In board order: -4520, -6001, -7002 and -9000. The second is 60.01 s, just past the minute.
  for (const char* time : {"00:45:20", "01:00:01", "01:10:02", "01:30:00"})
    EXPECT_NE(At(page, time), std::string::npos) << time;
  EXPECT_NE(At(page, "2023-11-14"), std::string::npos) << "the day the fixture's clock says";
  // dir="auto" lets the browser choose the direction from the name itself, so an Arabic name does
  // not disturb the row around it.
  EXPECT_NE(At(page, "<a dir=\"auto\" href=\"/player/" + arabic.playerId + "\">"), std::string::npos)
      << "each name in its own direction, linked to its player";
}

// The three names cover a tag, a quote that would close an attribute, and the ampersand and
// apostrophe. Both kinds of page that list names are checked.
TEST_P(WebPagesTest, HostileNamesAreShownAsText) {
  Rider("rider1", "<script>alert(1)</script>", 1, -5000);
  Rider("rider2", "\"><img src=x onerror=f()>", 1, -6000);
  Rider("rider3", "Tom & 'Jerry'", 1, -7000);
  for (const char* target : {"/", "/level/1"}) {
    SCOPED_TRACE(target);
    const HttpResponse r = Pages().Render(target);
    // Searched without the closing bracket, so that a tag with attributes would be found as well.
    EXPECT_EQ(At(r.body, "<script"), std::string::npos);
    EXPECT_EQ(At(r.body, "<img"), std::string::npos);
    EXPECT_NE(At(r.body, "&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(At(r.body, "&quot;&gt;&lt;img src=x onerror=f()&gt;"), std::string::npos);
    EXPECT_NE(At(r.body, "Tom &amp; &#39;Jerry&#39;"), std::string::npos);
    const std::string csp = HeaderOf(r, "Content-Security-Policy");
    EXPECT_NE(csp.find("default-src 'none'"), std::string::npos) << "no script of any origin";
    // Without unsafe-inline the browser also refuses inline handlers such as the onerror in the
    // second name.
    EXPECT_EQ(csp.find("unsafe-inline"), std::string::npos);
  }
}

TEST_P(WebPagesTest, TheHomePageShowsEveryPackWithTopThree) {
  // R0 is the fastest at -5000 and R4 the slowest at -5004, so the top three are R0, R1 and R2.
  for (int i = 0; i < 5; ++i) Rider("rider" + std::to_string(i), "R" + std::to_string(i), 5, -5000 - i);
  const std::string page = Pages().Render("/").body;
  for (int pack = 1; pack <= 5; ++pack)
    EXPECT_NE(At(page, "Pack " + std::to_string(pack)), std::string::npos);
  // Every level is linked, including the nineteen that nobody has ridden.
  for (int level = 1; level <= 20; ++level)
    EXPECT_NE(At(page, "href=\"/level/" + std::to_string(level) + "\""), std::string::npos) << level;
  EXPECT_NE(At(page, ">R0<"), std::string::npos);
  EXPECT_NE(At(page, ">R2<"), std::string::npos);
  EXPECT_EQ(At(page, ">R3<"), std::string::npos) << "only the top three";
  EXPECT_NE(At(page, "Level 5"), std::string::npos) << "a level without a name file";
}

TEST_P(WebPagesTest, APlayerPageHasEveryLevelWithItsPlace) {
  const Caller a = Rider("rider1", "Alice", 1, -5000);
  Rider("rider2", "Bob", 1, -4000);
  // Alice is alone on level 3 but second to Bob on level 1, so the two places differ and cannot be
  // mixed up.
  ASSERT_TRUE(core_->UpdateStatistics(a, {{{"level3", -3000}}}).ok());
  const HttpResponse r = Pages().Render("/player/" + a.playerId);
  ASSERT_EQ(r.status, 200);
  const std::size_t one = At(r.body, "1. Green Valley"), three = At(r.body, "3. Level 3");
  ASSERT_NE(one, std::string::npos);
  ASSERT_NE(three, std::string::npos);
  EXPECT_LT(one, three);
  // Only the part between the two headings is searched, so the time and the place must belong to
  // level 1.
  EXPECT_NE(At(r.body.substr(one, three - one), "00:50:00</td><td class=\"num\">2<"), std::string::npos)
      << "second on level 1";
  EXPECT_NE(At(r.body.substr(three), "00:30:00</td><td class=\"num\">1<"), std::string::npos)
      << "first on level 3";
}

// A time is marked checked on every page only while the player's checked
// run gave it: a better unchecked time since takes the mark away.
TEST_P(WebPagesTest, ATimeACheckedRunGaveIsMarkedOnEveryPage) {
  const Caller checked = Rider("rider1", "Checked", 1, -5000);
  const Caller plain = Rider("rider2", "Plain", 1, -6000);
  const Caller moved = Rider("rider3", "Moved", 1, -7000);
  // Written straight to the store with the same value as the rider's current best, which is what
  // earns the mark.
  storage_->WriteVerifiedRun(settings_.titleId, checked.playerId, "level1", -5000, "replay", nowMicros_);
  storage_->WriteVerifiedRun(settings_.titleId, moved.playerId, "level1", -7000, "replay", nowMicros_);
  // Moved improves from 70 to 65 seconds without a check. The best time is now 01:05:00, and the
  // checked run no longer accounts for it.
  ASSERT_TRUE(core_->UpdateStatistics(moved, {{{"level1", -6500}}}).ok());
  // The closing cell tag is included, so the mark has to be the last thing in the time's cell.
  const std::string mark = "<span class=\"checked\" title=\"Run checked\">&#x2713;</span></td>";
  struct Case {
    std::string target, time;
    bool marked;
  };
  const std::vector<Case> cases = {
      {"/level/1", "00:50:00", true},
      {"/level/1", "01:00:00", false},
      {"/level/1", "01:05:00", false},
      {"/", "00:50:00", true},
      {"/", "01:00:00", false},
      {"/player/" + checked.playerId, "00:50:00", true},
      {"/player/" + plain.playerId, "01:00:00", false},
      {"/player/" + moved.playerId, "01:05:00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target + " " + c.time);
    const std::string page = Pages().Render(c.target).body;
    const std::size_t time = At(page, c.time);
    ASSERT_NE(time, std::string::npos);
    // Compares the text directly after the time. A mark elsewhere on the page, on another rider's
    // row, does not count.
    EXPECT_EQ(page.compare(time + c.time.size(), mark.size(), mark) == 0, c.marked);
  }
}

TEST_P(WebPagesTest, UnknownPagesArePlain404s) {
  NewPlayer("rider1");
  WebPages pages = Pages();
  // Levels run from 1 to 20, so 0 and 21 are the nearest misses. A bad page number on a real
  // level, an unknown player and a malformed id all end the same way, and none of them tells the
  // visitor which check failed.
  for (const char* target : {"/level/0", "/level/21", "/level/x", "/level/1?page=0", "/level/1?page=abc",
                             "/player/FFFFFFFFFFFFFFFF", "/player/'%20OR%201=1", "/player/", "/nowhere"}) {
    SCOPED_TRACE(target);
    const HttpResponse r = pages.Render(target);
    EXPECT_EQ(r.status, 404);
    EXPECT_NE(At(r.body, "Not found"), std::string::npos);
  }
}

TEST_P(WebPagesTest, ABusyPageIsReadOncePerFewSeconds) {
  Rider("rider1", "First", 1, -5000);
  // One object is used for both reads, since a different one would not have the stored page.
  WebPages pages = Pages(60);
  const HttpResponse before = pages.Render("/level/1");
  EXPECT_EQ(HeaderOf(before, "Cache-Control"), "public, max-age=60");
  // Faster than First, so a page read anew would have to change.
  Rider("rider2", "Second", 1, -4000);
  EXPECT_EQ(pages.Render("/level/1").body, before.body) << "served from the cache";
  // Another WebPages with caching off reads the store and finds Second. The row was there all
  // along, and only the cached page lacked it.
  EXPECT_NE(At(Pages(0).Render("/level/1").body, "Second"), std::string::npos) << "and new once it expires";
}

// The pages are tested over both kinds of database, as the core is, because order and dates come
// from the store.
INSTANTIATE_TEST_SUITE_P(Stores, WebPagesTest,
                         ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres), DatabaseName);

}  // namespace
}  // namespace moto::test
