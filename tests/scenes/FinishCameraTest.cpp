// Where the finish camera puts the bike across the screen: in the middle of
// the wider free side beside the result card, or in the middle when the
// card leaves no room.
#include <gtest/gtest.h>

#include "scenes/FinishCamera.h"

namespace moto::test {
namespace {

TEST(FinishCamera, TheBikeGoesInTheWiderFreeSideBesideTheCard) {
  struct Case {
    const char* what;
    float left, right, width;  // the card's edges and the screen's width, pixels
    float x, share;            // expected: the bike across the screen, the side's share of it
  } const cases[] = {
      {"card at the left edge, room right", 20, 1020, 1280, 1150.0f / 1280, 260.0f / 1280},
      {"card at the right edge, room left", 400, 1260, 1280, 200.0f / 1280, 400.0f / 1280},
      {"a wide phone: more room right", 30, 1300, 2400, 1850.0f / 2400, 1100.0f / 2400},
      {"card over the whole screen", 0, 1280, 1280, 0.5f, 1.0f},
      {"slivers only: the middle", 60, 1220, 1280, 0.5f, 1.0f},
      {"no screen yet", 0, 0, 0, 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FinishCamera::Frame f = FinishCamera::FreeSide(c.left, c.right, c.width);
    EXPECT_NEAR(f.x, c.x, 1e-4f);
    EXPECT_NEAR(f.width, c.share, 1e-4f);
  }
}

}  // namespace
}  // namespace moto::test
