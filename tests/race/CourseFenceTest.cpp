// A bike ridden into a course edge at several angles and speeds: a glancing
// hit slides along the fence losing pace smoothly, never bounced off and
// back in, upright and free to steer away; a head-on hit stops the bike and,
// at speed, throws the rider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../support/BikeCourse.h"
#include "race/CourseFence.h"

namespace moto::test {
namespace {

// The bike rides straight along +z from the start line; the fence crosses
// its way at z = kHitZ, `angle` degrees off its heading, the bike's side
// being the start's.
constexpr float kHitZ = 90.0f;

struct FenceRide {
  BikeCourse course{false};
  MBike* bike = nullptr;
  CourseFence* fence = nullptr;
  FenceSegment line;

  explicit FenceRide(float angle) {
    bike = &course.AddBike("Bike", false);
    course.engine.prefs().SetFloat("sens", 0.5f);
    const float a = angle * kDeg2Rad;
    line.centre = Vec3(0.0f, 0.0f, kHitZ);
    line.along = Vec3(std::sin(a), 0.0f, std::cos(a));
    line.inward = Vec3(std::cos(a), 0.0f, -std::sin(a));
    line.halfLength = 300.0f;
    fence = &course.engine.CreateObject("edges").AddComponent<CourseFence>();
    fence->segments.push_back(line);
    course.RunToStart();
  }

  // m from the bike's centre to the fence line, on the bike's side.
  float Gap() const { return glm::dot(bike->transform().position() - line.centre, line.inward); }
  float FlatSpeed() const {
    const Vec3 v = bike->rb->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z) * 3.6f;
  }
  // The throttle that holds `kmh`, as a rider on the twist grip does.
  void Hold(float kmh) {
    const float e = kmh - bike->bikeSpeed;
    course.hub->Vertical = std::clamp(e / 4.0f, 0.0f, 1.0f) / 1.112f;
  }
};

struct Hit {
  bool touched = false;
  bool crashed = false;
  int recontacts = 0;       // times it left the fence by half a metre and came back
  float before = 0.0f;      // km/h just before the first touch
  float slowest = 1e9f;     // km/h, the least in the second after it
  float after = 0.0f;       // km/h two seconds after it
  float worstStep = 0.0f;   // km/h, the largest fall of speed in one step while touching
  float fastestOut = 0.0f;  // m/s away from the fence, the most
  float deepest = 1e9f;     // m, the least gap: negative past the fence's line
};

// Up to speed on the way in and the throttle worked to keep that pace, the
// bars left alone, for two seconds after the first touch.
Hit RideInto(FenceRide& r, float kmh) {
  Hit h;
  bool away = false;
  int after = 0;
  for (int i = 0; i < 1500 && after < 100; ++i) {
    r.Hold(kmh);
    const float speed = r.FlatSpeed();
    r.course.Frames(1);
    const bool touching = r.Gap() < r.fence->reach + 0.05f;
    if (!h.touched && touching) {
      h.touched = true;
      h.before = speed;
    }
    if (!h.touched) continue;
    if (++after <= 50) h.slowest = std::min(h.slowest, r.FlatSpeed());
    h.crashed = h.crashed || r.bike->crashed;
    if (touching) h.worstStep = std::max(h.worstStep, speed - r.FlatSpeed());
    h.fastestOut = std::max(h.fastestOut, glm::dot(r.bike->rb->velocity(), r.line.inward));
    h.deepest = std::min(h.deepest, r.Gap());
    if (touching && away) ++h.recontacts;
    away = touching ? false : away || r.Gap() > r.fence->reach + 0.5f;
  }
  h.after = r.FlatSpeed();
  return h;
}

TEST(CourseFence, AGlancingHitSlidesAlongAndAHeadOnOneStops) {
  struct Row {
    float angle;   // degrees between the bike's way and the fence
    float kmh;     // speed ridden in
    bool headOn;   // stops dead; else it slides along
    bool crashes;  // the rider is thrown
    float jolt;    // share of the speed the hardest step may take
  } rows[] = {
      {8.0f, 50.0f, false, false, 0.03f},   // a brush along the tape at race pace
      {15.0f, 70.0f, false, false, 0.05f},  // running wide on a fast bend
      {30.0f, 40.0f, false, false, 0.12f},  // a clumsy line into a turn
      {80.0f, 15.0f, true, false, 1.0f},    // nosing into the fence at walking pace
      {85.0f, 50.0f, true, true, 1.0f},     // straight into it at speed
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.angle << " deg at " << row.kmh << " km/h");
    FenceRide r(row.angle);
    const Hit h = RideInto(r, row.kmh);
    ASSERT_TRUE(h.touched);
    EXPECT_NEAR(h.before, row.kmh, 0.2f * row.kmh);
    EXPECT_EQ(h.crashed, row.crashes);
    EXPECT_LT(h.fastestOut, r.fence->maxPushOut + 0.5f) << "thrown back off the fence";
    EXPECT_GT(r.Gap(), -r.fence->depth) << "through the fence";
    // Held within the give, a little over it for a step or two.
    EXPECT_GT(h.deepest, r.fence->reach - r.fence->firmDepth - 0.3f) << "pressed through the give";
    if (row.headOn) {
      EXPECT_LT(h.slowest, 0.3f * h.before) << "kept going into the fence";
      continue;
    }
    EXPECT_EQ(h.recontacts, 0) << "bounced off and back in";
    EXPECT_LT(h.slowest, 0.97f * h.before) << "no pace lost along the fence";
    EXPECT_GT(h.slowest, 0.5f * h.before) << "stopped by a glancing hit";
    EXPECT_LT(h.worstStep, row.jolt * h.before) << "the speed fell in a jolt";
  }
}

// After sliding along, steering away from the fence takes the bike off it.
TEST(CourseFence, ARiderSlidingAlongCanSteerAway) {
  FenceRide r(15.0f);
  const Hit h = RideInto(r, 40.0f);
  ASSERT_TRUE(h.touched);
  ASSERT_FALSE(h.crashed);
  const float away = glm::dot(r.bike->transform().right(), r.line.inward) > 0.0f ? 1.0f : -1.0f;
  r.course.hub->Horizontal = away;
  for (int i = 0; i < 150 && r.Gap() < 3.0f; ++i) {
    r.Hold(35.0f);
    r.course.Frames(1);
  }
  EXPECT_GT(r.Gap(), 3.0f) << "held against the fence";
  EXPECT_FALSE(r.bike->crashed);
}

// The fence finds a bike's piece in a grid of them; whatever the pieces,
// its answer must be the first piece a walk of the whole list touches, or
// the race rides differently. Probed on a fine lattice over each set.
const FenceSegment* FirstTouched(const CourseFence& f, const Vec3& p, float* w) {
  for (const FenceSegment& s : f.segments) {
    const Vec3 d = p - s.centre;
    if (std::fabs(glm::dot(d, s.along)) > s.halfLength) continue;
    *w = glm::dot(d, s.inward);
    if (*w > f.reach || *w < -f.depth || std::fabs(d.y) > s.height) continue;
    return &s;
  }
  return nullptr;
}

FenceSegment Piece(Vec3 centre, float angleDeg, float skewDeg, float halfLength) {
  const float a = angleDeg * kDeg2Rad, b = (angleDeg + 90.0f + skewDeg) * kDeg2Rad;
  return {centre, Vec3(std::sin(a), 0.0f, std::cos(a)), Vec3(std::sin(b), 0.0f, std::cos(b)), halfLength,
          4.0f};
}

TEST(CourseFence, FindsTheFirstPieceAWalkOfThemAllFinds) {
  struct Case {
    const char* name;
    std::vector<FenceSegment> pieces;
    float reach, depth;
  };
  std::vector<FenceSegment> ring, crossing;
  for (int i = 0; i < 36; ++i) {  // a closed loop of pieces that overlap at their joins
    const float a = float(i) * 10.0f * kDeg2Rad;
    ring.push_back(
        Piece(Vec3(30.0f * std::cos(a), 0.0f, 30.0f * std::sin(a)), -float(i) * 10.0f, 0.0f, 3.0f));
  }
  for (int i = 0; i < 12; ++i)  // long pieces crossing each other at a shared centre
    crossing.push_back(Piece(Vec3(0.0f), float(i) * 15.0f, 0.0f, 40.0f));
  // clang-format off
  const Case cases[] = {
      {"a ring of short pieces", ring, 0.5f, 3.0f},
      {"pieces crossing, each later one hidden where an earlier one touches", crossing, 0.5f, 3.0f},
      {"inward not square to along (the layout's pieces on a bend)", {Piece(Vec3(5, 0, 5), 30, 25, 6), Piece(Vec3(9, 0, 4), 60, -30, 6)}, 0.5f, 3.0f},
      {"a deep, wide reach", ring, 4.0f, 9.0f},
      {"one long straight edge", {Piece(Vec3(0.0f), 0, 0, 300)}, 0.5f, 3.0f},
      {"a piece off the ground's plane: walked, not gridded", {Piece(Vec3(0.0f), 0, 0, 5), {Vec3(2, 0, 0), glm::normalize(Vec3(0, 0.2f, 1)), Vec3(1, 0, 0), 5, 4}}, 0.5f, 3.0f},
  };
  // clang-format on
  for (const Case& c : cases) {
    BikeCourse course{false};
    CourseFence& fence = course.engine.CreateObject("edges").AddComponent<CourseFence>();
    fence.segments = c.pieces;
    fence.reach = c.reach;
    fence.depth = c.depth;
    int touching = 0, mismatches = 0;
    for (float z = -60.0f; z <= 60.0f; z += 0.37f)
      for (float x = -60.0f; x <= 60.0f; x += 0.37f) {
        const Vec3 p(x, 0.5f, z);
        float wGrid = 0.0f, wAll = 0.0f;
        const FenceSegment* grid = fence.Touched(p, &wGrid);
        const FenceSegment* all = FirstTouched(fence, p, &wAll);
        touching += all != nullptr;
        if (grid != all || (all && wGrid != wAll)) ++mismatches;
      }
    EXPECT_GT(touching, 20) << c.name << ": the lattice should reach the pieces";
    EXPECT_EQ(mismatches, 0) << c.name;
  }
}

TEST(CourseFence, APieceMovedOrAddedIsFoundAtOnce) {
  BikeCourse course{false};
  CourseFence& fence = course.engine.CreateObject("edges").AddComponent<CourseFence>();
  fence.segments.push_back(Piece(Vec3(0.0f), 0, 0, 5));
  float w = 0.0f;
  EXPECT_NE(fence.Touched(Vec3(0.2f, 0, 0), &w), nullptr);
  fence.segments.push_back(Piece(Vec3(100, 0, 0), 0, 0, 5));  // a new piece: the grid is rebuilt
  EXPECT_EQ(fence.Touched(Vec3(100.2f, 0, 0), &w), &fence.segments[1]);
  fence.segments[1].centre = Vec3(-100, 0, 0);  // edited in place: said so
  fence.SegmentsChanged();
  EXPECT_EQ(fence.Touched(Vec3(100.2f, 0, 0), &w), nullptr);
  EXPECT_EQ(fence.Touched(Vec3(-99.8f, 0, 0), &w), &fence.segments[1]);
  fence.reach = 3.0f;  // a wider reach: found without being told
  EXPECT_EQ(fence.Touched(Vec3(-97.5f, 0, 0), &w), &fence.segments[1]);
}

// A bike on the ground meets a piece within its height; one in the air, up
// to the fence's airHeight above its foot, so a jump beside the fence comes
// down inside it (and a bike below the foot, on a lower part of the track,
// is never caught by it).
TEST(CourseFence, ABikeInTheAirMeetsTheEdgeHighAboveItsFoot) {
  BikeCourse course{false};
  CourseFence& fence = course.engine.CreateObject("edges").AddComponent<CourseFence>();
  fence.segments.push_back(Piece(Vec3(0.0f), 0, 0, 5));  // 4 m high, along z
  struct Case {
    float y;  // m above the piece's foot
    bool flying, touched;
  };
  const float air = fence.airHeight;
  const Case cases[] = {
      {3.9f, false, true},       {4.5f, false, false}, {4.5f, true, true},   {air - 0.1f, true, true},
      {air + 0.5f, true, false}, {-3.9f, true, true},  {-4.5f, true, false},
  };
  for (const Case& c : cases) {
    float w = 0.0f;
    const FenceSegment* s = fence.Touched(Vec3(0.2f, c.y, 0.0f), &w, c.flying);
    EXPECT_EQ(s != nullptr, c.touched) << "at " << c.y << " m, " << (c.flying ? "flying" : "on the ground");
  }
}

}  // namespace
}  // namespace moto::test
