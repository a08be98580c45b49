// The quick race's track card draws the drawn track's outline and names it
// as soon as the page opens.
#include "MenuFixture.h"
#include "menu/mltpquickrace.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/menu/QuickRaceTrack.h"

namespace moto::test {
namespace {

// Two tests check the track card at two levels. The first draws an outline directly and sorts its
// pixels by opacity and colour; the second opens the quick race page through the menu and compares
// the card with the level drawn there.
TEST(QuickRaceTrackOutline, DrawsThePathAndMarksTheStart) {
  SetAssetsDir(std::string(MOTO_SOURCE_DIR) + "/assets");
  const auto image = QuickRaceTrack::Outline(1, 320, 200);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 320);
  ASSERT_EQ(image->height, 200);
  int line = 0, start = 0, clear = 0;
  // Each pixel takes four bytes, the last its opacity. The third byte tells line (above 200) from
  // dot (below 60), so no pixel counts as both; faint edge pixels, with opacity 1 to 200, count as
  // neither.
  for (std::size_t i = 0; i < image->pixels.size(); i += 4) {
    const std::uint8_t* p = &image->pixels[i];
    if (p[3] == 0) ++clear;
    if (p[3] > 200 && p[0] > 200 && p[2] > 200) ++line;
    if (p[3] > 200 && p[0] > 200 && p[2] < 60) ++start;
  }
  EXPECT_GT(line, 500) << "a line of a few pixels' width around the track";
  EXPECT_GT(start, 50) << "the start's dot";
  // More than 32000 of the 64000 pixels must be fully transparent, so a filled background fails
  // here.
  EXPECT_GT(clear, 320 * 200 / 2) << "the rest stays see-through";
}

class QuickRaceCard : public MenuFixture {};

TEST_F(QuickRaceCard, OpeningThePageShowsTheDrawnTrack) {
  Boot();
  ASSERT_EQ(
      Script("press Canvas/multiplayerButton\nwait 5\npress Canvas/multiplayerPanel/card/mltpQuickRace\n"
             "wait 5\n"),
      "");
  const mltpquickrace& quick = *engine->FindObjectOfType<mltpquickrace>();
  ASSERT_GE(quick.randomLevel, 1);
  Transform& card = *Named("Canvas").transform().Find("quickRacePanel/card/levelInfo");
  EXPECT_TRUE(card.Find("level1_bttn")->gameObject().GetComponent<Image>()->texture) << "the outline";
  EXPECT_FALSE(card.Find("trackName")->gameObject().GetComponent<Text>()->text.empty());
  // The expected text follows the draw: 7 gives LEVEL7.
  EXPECT_EQ(card.Find("level_spec_text0")->gameObject().GetComponent<Text>()->text,
            "LEVEL" + std::to_string(quick.randomLevel))
      << "the lines show without pressing anything";
}

}  // namespace
}  // namespace moto::test
