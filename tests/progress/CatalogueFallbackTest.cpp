// A damaged catalogue on the disk: the game starts with the copy built into
// it, says so in one line, and the garage keeps its prices.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/EngineFixture.h"
#include "platform/core/Assets.h"
#include "platform/core/Files.h"
#include "progress/BuiltInCatalogue.h"
#include "progress/GameCatalogue.h"
#include "progress/playerPrefsDegerleri.h"
#include "scenes/Scenes.h"

namespace moto::test {
namespace {

// Runs the game against a throwaway copy of the assets, so a test can overwrite or delete the
// catalogue without touching the source tree. SetUp points the asset lookup at the copy and drops
// the catalogue already read; both are state shared by the whole process. TearDown therefore
// restores the lookup and drops the reading again before it deletes the copy.
class CatalogueFallback : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/moto-catalogue-fallback-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::copy(std::string(MOTO_SOURCE_DIR) + "/assets", root_ + "/assets",
                          std::filesystem::copy_options::recursive);
    SetAssetsDir(root_ + "/assets");
    ResetGameCatalogue();
  }
  void TearDown() override {
    SetAssetsDir(std::string(MOTO_SOURCE_DIR) + "/assets");
    ResetGameCatalogue();
    std::filesystem::remove_all(root_);
  }
  void WriteCatalogue(const std::string& text) { std::ofstream(root_ + "/assets/catalogue.json") << text; }

  std::string root_;
};

TEST_F(CatalogueFallback, TheBuiltInCopyIsTheShippedFile) {
  // The texts are compared whole, so an edit to the shipped file fails here until the built-in
  // copy matches it.
  EXPECT_EQ(std::string(BuiltInCatalogueText()),
            ReadFile(std::string(MOTO_SOURCE_DIR) + "/assets/catalogue.json").value_or(""));
}

TEST_F(CatalogueFallback, ADamagedCatalogueStartsTheGameWithTheBuiltInOneAndOneLine) {
  const auto shipped = Catalogue::Parse(BuiltInCatalogueText(), nullptr);
  ASSERT_TRUE(shipped);
  // `text` replaces the file, or null deletes it; `said` is the reason the log must give. 1e400 is
  // well-formed JSON but lies beyond a double's limit of about 1.8e308.
  const struct {
    const char* what;
    const char* text;
    const char* said;
  } cases[] = {
      {"a number beyond a double", "{\"bikes\": 1e400}", "a number too large"},
      {"cut short", "{\"bikes\": [", "not JSON"},
      {"no riders", "{\"bikes\": []}", "bikes must have 11 entries"},
      {"gone", nullptr, "cannot read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.text)
      WriteCatalogue(c.text);
    else
      std::filesystem::remove(root_ + "/assets/catalogue.json");
    // Without this the next engine would go on using the previous case's reading.
    ResetGameCatalogue();
    char data[] = "/tmp/moto-catalogue-data-XXXXXX";
    ASSERT_NE(::mkdtemp(data), nullptr);
    LogCapture log;
    {
      // The scope ends the engine before its log is counted and its data directory removed.
      EngineConfig config;
      config.dataDir = data;
      Engine engine(config);
      RegisterGameScenes(engine.scenes());
      engine.scenes().LoadScene("start");
      for (int f = 0; f < 5; ++f) engine.Frame(kFrame);
      EXPECT_EQ(engine.scenes().activeSceneName(), "menu1");  // the menu came
      ASSERT_TRUE(playerPrefsDegerleri::control);
      for (int i = 0; i < 11; ++i)
        EXPECT_EQ(playerPrefsDegerleri::control->motorCoinDeger[i], shipped->bikes[i].price);
      for (int i = 0; i < 8; ++i)
        EXPECT_EQ(playerPrefsDegerleri::control->adamCoinDeger[i], shipped->riders[i].price);
    }
    int lines = 0;
    for (const auto& l : log.lines)
      lines += l.find("using the catalogue built into the game") != std::string::npos;
    EXPECT_EQ(lines, 1);  // the start scene, the garage and the races share one reading
    EXPECT_TRUE(log.Has(c.said));
    std::filesystem::remove_all(data);
  }
}

}  // namespace
}  // namespace moto::test
