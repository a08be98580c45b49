// The boards' pages served by motocross-server, and as a real browser
// (Debian's headless chromium) shows them: the rows are in the document
// after load, and a hostile display name is text. Screenshots of the board
// at a phone's width and at 1280 px land in the build folder
// (web_level_phone.png, web_level_1280.png, web_home_1280.png).
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace moto::test {
namespace {

using nlohmann::json;

// The first of the usual paths that this user may execute, or nullptr, on which the browser test
// skips itself.
const char* Chromium() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (access(path, X_OK) == 0) return path;
  return nullptr;
}

// Runs a command, giving back what it printed.
std::string Output(const std::string& command) {
  // popen hands the command to a shell, so quotes and redirections work and only standard output
  // is collected. A command that cannot be started gives an empty string, the same as one that
  // prints nothing.
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // The exit status is dropped; callers judge by the output or by the file the command left.
  pclose(pipe);
  return out;
}

// Starts a new server on its own database for each test and fills it over HTTP, the way the game
// would.
class WebBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<ServerProcess>(
        "sqlite:" + dir_.File("web.db"),
        std::vector<std::string>{"--levels", std::string(MOTO_SOURCE_DIR) + "/assets/levels"});
    ASSERT_TRUE(server_->running());
    httplib::Client http("127.0.0.1", server_->port());
    struct RiderRow {
      const char* username;
      const char* displayName;
      int value;
    };
    const std::vector<RiderRow> riders = {
        {"rider1", "Quick Quinn", -4520},
        {"rider2", "\u0641\u0627\u0631\u0633 \u0627\u0644\u062a\u0644", -4788},
        {"rider3", "\u98de\u8f66\u624b\u5c0f\u738b", -5102},
        {"rider4", "<script>alert(1)</script>", -5230},
        {"rider5", "Mud & Glory", -6011},
        {"rider6", "Slow Sam", -9000}};
    for (const RiderRow& r : riders) {
      auto reg = http.Post("/v1/register", json{{"username", r.username}, {"password", "secret1"}}.dump(),
                           "application/json");
      // The result is false when no answer came at all, so it is checked before its status.
      ASSERT_TRUE(reg && reg->status == 200);
      const httplib::Headers auth = {
          {"Authorization", "Bearer " + json::parse(reg->body)["ticket"].get<std::string>()}};
      ASSERT_EQ(
          http.Post("/v1/display-name", auth, json{{"displayName", r.displayName}}.dump(), "application/json")
              ->status,
          200);
      // Both levels get the same values, so each board lists all six riders.
      for (const char* level : {"level1", "level2"})
        ASSERT_EQ(http.Post("/v1/statistics", auth,
                            json{{"statistics", {{{"name", level}, {"value", r.value}}}}}.dump(),
                            "application/json")
                      ->status,
                  200);
    }
  }
  std::string Url(const std::string& path) const { return server_->url() + path; }

  // Must stay above server_: members are destroyed in reverse order, so the server is gone before
  // its folder is.
  TempDir dir_;
  std::unique_ptr<ServerProcess> server_;
};

TEST_F(WebBrowserTest, PagesAreServedWithTheirSafetyHeaders) {
  httplib::Client http("127.0.0.1", server_->port());
  for (const char* path : {"/", "/level/1", "/style.css"}) {
    SCOPED_TRACE(path);
    auto r = http.Get(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_NE(r->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
    EXPECT_NE(r->get_header_value("Cache-Control").find("max-age="), std::string::npos);
  }
  auto level = http.Get("/level/1");
  EXPECT_NE(level->body.find("1. Green Valley"), std::string::npos) << "the level's name from its file";
  EXPECT_EQ(http.Get("/level/99")->status, 404);
  EXPECT_EQ(http.Get("/v1/leaderboard")->status, 404) << "the API answers POST only";
}

TEST_F(WebBrowserTest, ABrowserShowsTheRowsAndTheHostileNameAsText) {
  const char* chromium = Chromium();
  if (!chromium) GTEST_SKIP() << "chromium is not installed (tools/packages/backend.test.txt has it)";
  // The profile lives in the test's own folder, apart from any browser the user has open. Chromium
  // refuses to start as root unless its sandbox is off.
  const std::string flags =
      " --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run "
      "--user-data-dir=" +
      dir_.File("chromium") + " ";
  // --dump-dom prints the document as it stands after loading, not the bytes the server sent.
  const std::string dom =
      Output(std::string(chromium) + flags + "--dump-dom '" + Url("/level/1") + "' 2>/dev/null");
  ASSERT_NE(dom.find("<table"), std::string::npos) << dom.substr(0, 400);
  std::size_t rows = 0;
  // Moving on by one character each time finds the next row instead of the same one again.
  for (std::size_t at = dom.find("<tr"); at != std::string::npos; at = dom.find("<tr", at + 1)) ++rows;
  EXPECT_EQ(rows, 7u) << "a heading row and six riders";
  EXPECT_LT(dom.find("Quick Quinn"), dom.find("Slow Sam"));
  // Rider1's -4520, which is 45.20 seconds.
  EXPECT_NE(dom.find("00:45:20"), std::string::npos);
  // When the browser writes its DOM out, text has its angle brackets escaped and elements do not.
  // This form therefore shows that the name became text.
  EXPECT_NE(dom.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos)
      << "the name is text in the DOM";
  EXPECT_EQ(dom.find("<script>alert"), std::string::npos);

  const std::string out = MOTO_BINARY_DIR;
  struct Shot {
    const char* file;
    const char* path;
    const char* size;
  };
  for (const Shot& s :
       {Shot{"web_level_phone.png", "/level/1", "390,844"},
        Shot{"web_level_1280.png", "/level/1", "1280,800"}, Shot{"web_home_1280.png", "/", "1280,1400"}}) {
    SCOPED_TRACE(s.file);
    const std::string png = out + "/" + s.file;
    // A picture left by an earlier run would otherwise pass for a new one.
    std::remove(png.c_str());
    Output(std::string(chromium) + flags + "--window-size=" + s.size + " --screenshot=" + png + " '" +
           Url(s.path) + "' 2>/dev/null");
    std::ifstream in(png, std::ios::binary);
    // Zeroed, so that a missing or short file fails the comparison below and no stray bytes are
    // compared.
    char magic[8] = {};
    in.read(magic, sizeof magic);
    // A PNG file starts with one non-text byte, followed by the letters P, N and G.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << "no screenshot at " << png;
  }
}

}  // namespace
}  // namespace moto::test
