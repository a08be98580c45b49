// Application services: web addresses, the device language, seeded numbers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineFixture.h"

namespace moto::test {
namespace {

// The opener set here records each address instead of starting a browser, so a refused one must
// both return false and leave the list empty. The upper-case scheme has to pass as well.
TEST(OpenURL, OnlyPlainWebAddressesReachTheBrowser) {
  const struct {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://example.org/motocross", true},
      {"HTTP://example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https://example.org/a b", false},             // a space would split the argument
      {"https://example.org/\n--new-window", false},  // so would a line break
      {"-https://example.org", false},
      {"", false},
  };
  Application app;
  std::vector<std::string> opened;
  app.SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  LogCapture quiet;
  for (const auto& c : cases) {
    // Cleared for each case, so the size counts this address alone.
    opened.clear();
    EXPECT_EQ(app.OpenURL(c.url), c.opened) << c.url;
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.url;
  }
}

TEST(SystemLanguage, ComesFromTheLocaleVariablesInTheirOrder) {
  const struct {
    const char* language;
    const char* lcAll;
    const char* lang;
    const char* expected;
  } cases[] = {
      {"", "", "tr_TR.UTF-8", "tr"},
      {"pt_BR:en", "", "de_DE.UTF-8", "pt"},  // LANGUAGE is a list; its first entry wins
      {"", "zh_CN.UTF-8", "fr_FR", "zh"},
      {"", "C", "ar_EG.UTF-8", "ar"},  // "C" names no language
      {"", "", "", "en"},
  };
  const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  // The values are copied into strings because the setenv calls below may overwrite what getenv
  // points to.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* n : names) saved.emplace_back(n, std::getenv(n) ? std::getenv(n) : "");
  for (const auto& c : cases) {
    setenv("LANGUAGE", c.language, 1);
    setenv("LC_ALL", c.lcAll, 1);
    // Unset, so that a value from the machine running the tests cannot decide a case.
    unsetenv("LC_MESSAGES");
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(Application::SystemLanguage(), c.expected) << c.language << "|" << c.lcAll << "|" << c.lang;
  }
  for (const auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
}

TEST(Random, SameSeedSameRaceAndRangesHoldTheirBounds) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.Range(1, 21);
    EXPECT_EQ(x, b.Range(1, 21));
    EXPECT_GE(x, 1);
    EXPECT_LE(x, 20);
    // One differing draw is enough: two seeds still agree by chance on about one draw in twenty.
    differs = differs || x != c.Range(1, 21);
    const float f = a.Range(-2.0f, 3.0f);
    // The result is dropped; b and c draw only to stay level with a, or the next integers would
    // come from different places in their sequences.
    b.Range(-2.0f, 3.0f);
    c.Range(-2.0f, 3.0f);
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 3.0f);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Range(5, 5), 5);  // an empty range gives its start
  // Every level of a quick race can be drawn.
  std::vector<int> seen(21, 0);
  // The upper bound 21 is excluded, so indices 1 to 20 are hit, about 100 times each.
  for (int i = 0; i < 2000; ++i) ++seen[a.Range(1, 21)];
  for (int level = 1; level <= 20; ++level) EXPECT_GT(seen[level], 0) << level;
}

}  // namespace
}  // namespace moto::test
