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

// From the head view the camera is inside the rider; the circling then
// starts behind and above the bike, so the move to the side does not pass
// through the rider's body. From a chase view it starts where it is.
TEST(FinishCamera, FromTheHeadViewTheCirclingStartsBehindTheBike) {
  struct Case {
    const char* what;
    Vec3 camera, bike, forward;
    Vec3 start;
  } const cases[] = {
      {"head view, bike facing +z", {0, 1.3f, 0.2f}, {0, 0, 0}, {0, 0, 1}, {0, 1.5f, -4.6f}},
      {"head view, bike facing +x on a slope",
       {10.1f, 6.2f, 5},
       {10, 5, 5},
       {0.8f, 0.6f, 0},
       {5.4f, 6.5f, 5}},
      {"chase view stays", {0, 2.0f, -5.0f}, {0, 0, 0}, {0, 0, 1}, {0, 2.0f, -5.0f}},
      {"bike pointing straight up", {0, 1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1.5f, -4.6f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec3 p = FinishCamera::StartPoint(c.camera, c.bike, c.forward, 4.6f, 1.5f);
    EXPECT_NEAR(p.x, c.start.x, 1e-4f);
    EXPECT_NEAR(p.y, c.start.y, 1e-4f);
    EXPECT_NEAR(p.z, c.start.z, 1e-4f);
    EXPECT_GT(glm::length(p - c.bike), FinishCamera::kRiderReach);
  }
}

}  // namespace
}  // namespace moto::test
