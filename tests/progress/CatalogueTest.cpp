// The garage catalogue: the shipped file is whole, a broken one is one
// clear line naming the fault, and the start scene prices the store from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "platform/core/Engine.h"
#include "progress/Catalogue.h"
#include "progress/playerPrefsDegerleri.h"
#include "scenes/Scenes.h"

namespace moto {
namespace {

// Checks the catalogue from three sides: the shipped file read from the assets, small texts built
// in memory with one part spoiled, and the prices the running game takes over. The spoiled texts
// go through Catalogue::Parse, which must return nothing and leave a message that names the place
// of the fault. Each table looks for a fragment of that message, so the wording around it may
// change. Both tables end with a sound text built by the same helpers, which shows that the
// helpers themselves are not what gets refused.
TEST(Catalogue, TheShippedCatalogueIsWhole) {
  std::string error;
  const auto c = Catalogue::Load(AssetPath(kCatalogueAsset), &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->bikes.size(), 11u);
  EXPECT_EQ(c->riders.size(), 8u);
  EXPECT_EQ(c->bikes[0].price, 0);
  EXPECT_GT(c->bikes[10].price, 0);
  // Every rider has a kit of its own and every bike its engine sound.
  for (std::size_t i = 0; i < c->riders.size(); ++i) {
    // ASSERT rather than EXPECT, because the lines below read through the look and must not run
    // without one.
    ASSERT_TRUE(c->riders[i].look) << i;
    // Comparing only with earlier riders meets each pair once: 28 pairs for 8 riders.
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_NE(c->riders[i].look->jersey, c->riders[j].look->jersey) << i << j;
  }
  for (const CatalogueItem& b : c->bikes) EXPECT_TRUE(b.sound) << b.name;
  // Every bike is drawn in a shape of its own: no two alike in their parts
  // and engine, and every wheel round a little larger at the front.
  const auto parts = [](const CatalogueBikeModel& m) {
    // Wheel sizes are left out of the tuple, so two bikes that differ only in their wheels count
    // as alike.
    return std::tuple(m.tank, m.plate, m.exhaust, m.frame, m.fork, m.engineSize);
  };
  for (std::size_t i = 0; i < c->bikes.size(); ++i) {
    ASSERT_TRUE(c->bikes[i].model) << c->bikes[i].name;
    // Equal radii pass as well; only a front wheel smaller than the rear fails.
    EXPECT_GE(c->bikes[i].model->frontWheel, c->bikes[i].model->rearWheel) << c->bikes[i].name;
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_NE(parts(*c->bikes[i].model), parts(*c->bikes[j].model)) << c->bikes[i].name << c->bikes[j].name;
  }
}

TEST(Catalogue, ABrokenCatalogueNamesItsFault) {
  // Eight valid riders, the first one free. The outer braces are missing so that a case can join
  // this piece to a bikes list, or patch a copy of it first.
  const std::string riders =
      R"("riders": [{"name":"a","price":0},{"name":"b","price":1},{"name":"c","price":1},{"name":"d","price":1},)"
      R"({"name":"e","price":1},{"name":"f","price":1},{"name":"g","price":1},{"name":"h","price":1}])";
  // Two sound bikes, then the case's own, then eight fillers (i = 3 to 10) make the required 11.
  // The entry under test therefore sits at index 2, which is why the messages say bikes[2].
  auto bikes = [](const std::string& third) {
    std::string s = R"("bikes": [{"name":"A","price":0},{"name":"B","price":5},)" + third;
    for (int i = 3; i < 11; ++i) s += R"(,{"name":"X","price":9})";
    return s + "]";
  };
  // Two rows patch the riders instead. One swaps the nine characters of the first "price":0 for a
  // price of 3, which hits riders[0]. The other replaces the opening brace of rider b with a brace
  // and a look, so the rest of that entry still follows and the fault lands in riders[1].
  const struct {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"not JSON", "{\"bikes\": [", "catalogue: not JSON"},
      {"a list at the top", "[]", "must be a JSON object"},
      {"no bikes", "{" + riders + "}", "bikes must be a list"},
      {"too few bikes", R"({"bikes": [{"name":"A","price":0}], )" + riders + "}",
       "bikes must have 11 entries, not 1"},
      {"negative price", "{" + bikes(R"({"name":"C","price":-4})") + "," + riders + "}",
       "bikes[2].price must be a whole number 0 or more"},
      {"price as text", "{" + bikes(R"({"name":"C","price":"9"})") + "," + riders + "}", "bikes[2].price"},
      {"no name", "{" + bikes(R"({"price":9})") + "," + riders + "}", "bikes[2].name must be a text"},
      {"first not free",
       "{" + bikes(R"({"name":"C","price":1})") + "," +
           std::string(riders).replace(riders.find("\"price\":0"), 9, "\"price\":3") + "}",
       "riders[0].price must be 0"},
      {"a look colour not in #rrggbb",
       "{" + bikes(R"({"name":"C","price":1})") + "," +
           std::string(riders).replace(riders.find("{\"name\":\"b\""), 1, R"({"look":{"jersey":"red"},)") +
           "}",
       "riders[1].look.jersey must be a colour"},
      {"a sound value out of range",
       "{" + bikes(R"({"name":"C","price":1,"sound":{"highRpmVolume":9}})") + "," + riders + "}",
       "bikes[2].sound.highRpmVolume must be a number from -3 to 3"},
      {"a tank shape the model does not know",
       "{" + bikes(R"({"name":"C","price":1,"model":{"tank":"square"}})") + "," + riders + "}",
       R"(bikes[2].model.tank must be "slim", "round" or "big")"},
      {"a drawn wheel out of range",
       "{" +
           bikes(R"({"name":"C","price":1,"model":{"tank":"big","plate":"oval","exhaust":"twin",)"
                 R"("frame":"trellis","fork":"upsideDown","engineSize":1,"wheels":[0.33, 2],)"
                 R"("plateColour":"#ffffff"}})") +
           "," + riders + "}",
       "bikes[2].model.wheels must be [front, rear] radii from 0.26 to 0.40 m"},
      {"a model without its engine size",
       "{" +
           bikes(R"({"name":"C","price":1,"model":{"tank":"big","plate":"oval","exhaust":"twin",)"
                 R"("frame":"trellis","fork":"upsideDown","wheels":[0.33, 0.33]}})") +
           "," + riders + "}",
       "bikes[2].model.engineSize must be a number from 0.7 to 1.4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh for each case, so a message left by an earlier row cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(Catalogue::Parse(c.text, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // The valid variant of the same text parses, so the rows above fail for their own reason.
  EXPECT_TRUE(Catalogue::Parse("{" + bikes(R"({"name":"C","price":1})") + "," + riders + "}", nullptr));
}

TEST(Catalogue, TheStartScenePricesTheStore) {
  char pattern[] = "/tmp/moto-catalogue-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  {
    EngineConfig config;
    // A new, empty data directory keeps the run apart from any saved progress.
    config.dataDir = pattern;
    Engine engine(config);
    RegisterGameScenes(engine.scenes());
    engine.scenes().LoadScene("start");
    // No frame has run yet: the start scene must have its prices in place by the time LoadScene
    // returns.
    ASSERT_TRUE(playerPrefsDegerleri::control);
    // A second, separate reading of the same file gives the prices to compare with.
    const auto c = Catalogue::Load(AssetPath(kCatalogueAsset), nullptr);
    ASSERT_TRUE(c);
    for (int i = 0; i < 11; ++i)
      EXPECT_EQ(playerPrefsDegerleri::control->motorCoinDeger[i], c->bikes[i].price);
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(playerPrefsDegerleri::control->adamCoinDeger[i], c->riders[i].price);
  }
  // Comes after the inner scope, when the engine that used the directory is gone.
  std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace moto

namespace moto {
namespace {

// The parser accepts a bike without tuning, so a shipped bike that lost its block would still
// load; this test is what catches it.
TEST(Catalogue, EveryShippedBikeHasItsTuning) {
  std::string error;
  const auto c = Catalogue::Load(AssetPath(kCatalogueAsset), &error);
  ASSERT_TRUE(c) << error;
  for (const CatalogueItem& b : c->bikes) {
    ASSERT_TRUE(b.tuning) << b.name;
    EXPECT_GE(b.tuning->gearRatios.size(), 5u) << b.name;
    EXPECT_GE(b.tuning->steering.size(), 2u) << b.name;
  }
}

TEST(Catalogue, ABrokenTuningNamesItsFault) {
  // The inside of a valid tuning object, without its braces, so that a case can append one more
  // key after a comma. The gears fall at every step and the steering speeds, first in each pair,
  // rise from 0 to 100.
  const std::string good =
      R"("Engine": 70, "Direksiyon_Katsayisi": 1.2, "airRes": 3, "gears": [14, 9, 7, 5, 4], "steering": [[0, 30], [100, 5]])";
  // The first row lacks several keys besides Engine, yet the message must name Engine. In the
  // rising row two gears are equal (9, 9), so a gear that merely repeats the one before is refused
  // too.
  const struct {
    const char* what;
    std::string tuning;
    const char* error;
  } cases[] = {
      {"no engine", R"("airRes": 3)", "bikes[1].tuning.Engine must be a number"},
      {"four gears",
       R"("Engine": 70, "Direksiyon_Katsayisi": 1.2, "airRes": 3, "gears": [9, 7, 5, 4], "steering": [[0, 30], [100, 5]])",
       ".gears must list 5 or 6"},
      {"gears rising",
       R"("Engine": 70, "Direksiyon_Katsayisi": 1.2, "airRes": 3, "gears": [14, 9, 9, 5, 4], "steering": [[0, 30], [100, 5]])",
       ".gears must fall"},
      {"steering speeds falling",
       R"("Engine": 70, "Direksiyon_Katsayisi": 1.2, "airRes": 3, "gears": [14, 9, 7, 5, 4], "steering": [[50, 30], [10, 5]])",
       ".steering speeds must rise"},
      {"mass out of range", good + R"(, "mass": 5)", ".tuning.mass must be a number"},
      {"colour out of range", good + R"(, "body": [1, 2, 0])", ".body must be"},
  };
  // The tuning goes into the second bike, hence bikes[1] in the messages. Nine fillers (i = 2 to
  // 10) bring the bikes to 11, and seven more riders after the free one make 8, so the counts
  // never cause the failure.
  auto text = [](const std::string& tuning) {
    std::string s = R"({"bikes": [{"name":"A","price":0},{"name":"B","price":5,"tuning":{)" + tuning + "}}";
    for (int i = 2; i < 11; ++i) s += R"(,{"name":"X","price":9})";
    s += R"(], "riders": [{"name":"a","price":0})";
    for (int i = 1; i < 8; ++i) s += R"(,{"name":"r","price":1})";
    return s + "]}";
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(Catalogue::Parse(text(c.tuning), &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::string error;
  // The same two optional keys as in the last rows, now within range: a mass of 250 instead of 5,
  // and no body value above 1.
  const auto ok = Catalogue::Parse(text(good + R"(, "mass": 250, "body": [1, 0.5, 0])"), &error);
  ASSERT_TRUE(ok) << error;
  // The optional mass is found by its key in extras, not in a field of its own.
  EXPECT_FLOAT_EQ(ok->bikes[1].tuning->extras.at("mass"), 250.0f);
  // A filler bike without a tuning block parses and keeps its tuning empty.
  EXPECT_FALSE(ok->bikes[2].tuning);
}

}  // namespace
}  // namespace moto
