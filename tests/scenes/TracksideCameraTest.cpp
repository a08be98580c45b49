// Where the trackside view stands next: a distance on along the track's
// nodes from the bike's node, to one side of the line, walking over the
// loop's end back to its start.
#include <gtest/gtest.h>

#include <vector>

#include "scenes/TracksideCamera.h"

namespace moto::test {
namespace {

TEST(TracksideCamera, TheNextSpotIsAheadAlongTheTrackToOneSide) {
  // A square loop of 100 m sides, corners every 50 m; the right-hand
  // side of the line is +x heading +z.
  const std::vector<Vec3> loop = {{0, 0, 0},     {0, 0, 50},   {0, 0, 100}, {50, 0, 100},
                                  {100, 0, 100}, {100, 5, 50}, {100, 0, 0}, {50, 0, 0}};
  struct Case {
    const char* what;
    int from;
    float ahead;
    int side;
    Vec3 spot;
  } const cases[] = {
      {"within the first side", 0, 40, 1, {9, 0, 40}},
      {"the other side", 0, 40, -1, {-9, 0, 40}},
      {"over a node onto the next", 1, 70, 1, {20, 0, 91}},
      {"climbing: the node's height between", 4, 25.124689f, 1, {91, 2.5f, 75}},
      {"over the loop's end", 7, 60, 1, {9, 0, 10}},
      {"a node index past the end wraps", 9, 10, 1, {9, 0, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec3 p = TracksideCamera::SpotAlong(loop, c.from, c.ahead, 9.0f, c.side);
    EXPECT_NEAR(p.x, c.spot.x, 1e-3f);
    EXPECT_NEAR(p.y, c.spot.y, 1e-3f);
    EXPECT_NEAR(p.z, c.spot.z, 1e-3f);
  }
}

TEST(TracksideCamera, NoNodesOrOneNodeGiveASpotWithoutWalking) {
  EXPECT_EQ(TracksideCamera::SpotAlong({}, 3, 40, 9, 1), Vec3(0.0f));
  EXPECT_EQ(TracksideCamera::SpotAlong({{5, 1, 5}}, 0, 40, 9, 1), Vec3(5, 1, 5));
}

}  // namespace
}  // namespace moto::test
