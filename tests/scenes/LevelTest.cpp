// Level files and the layout built from them: clear messages for broken
// files, a track the bike can ride, and everything placed on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "scenes/level/LevelGenerator.h"
#include "scenes/level/LevelLayout.h"

namespace moto {
namespace {

// A small loop on a 240 m terrain: a square with rounded corners.
const char* kSmallLoop = R"({
  "terrain": {"size": 240, "spacing": 1, "seed": 7, "hillHeight": 6, "hillScale": 80},
  "track": {"width": 8, "shoulder": 6, "closed": true,
            "points": [[60, 60], [180, 60], [180, 180], [60, 180]],
            "features": [{"type": "tabletop", "at": 40, "length": 30, "height": 2.0},
                         {"type": "berm", "at": 95, "length": 40, "bank": 20}]},
  "startAt": 10,
  "respawnZones": [{"shape": "below"}],
  "props": [{"type": "fence", "spacing": 5}, {"type": "trees", "count": 50}]
})";

// A failed parse is recorded here as a test failure, and the caller still gets a default level, so
// the test runs on and may fail again further down. EXPECT is used because the ASSERT macros need
// a function that returns void.
LevelData Parse(const char* text) {
  LevelLoadResult r = ParseLevel(text, "small.json");
  EXPECT_EQ(r.error, "");
  return r.level.value_or(LevelData{});
}

// The whole message is compared, so a change of wording breaks a row. Several rows carry two
// mistakes and pin the order of the checks: with an empty "track", a bad terrain, level or kind is
// reported first. A file without a terrain gets the 600 m default, which is why 4000 lies outside.
// A size of 2000 at a spacing of 0.25 gives about 8000 samples a side, over the limit of 4096.
TEST(LevelFile, BrokenFilesNameTheFileAndTheField) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"{", "small.json: not a valid JSON document"},
      {"{}", "small.json: track: is missing"},
      {R"({"track": {"points": [[1, 1], [2, 2]]}})",
       "small.json: track.points: needs at least 4 control points"},
      {R"({"track": {"points": [[1, 1], [2, 2], [3], [4, 4]]}})",
       "small.json: track.points[2]: expected [x, z]"},
      {R"({"track": {"points": [[1, 1], [2, 2], [3, 3], [4000, 4]]}})",
       "small.json: track.points[3]: lies outside the terrain (0 .. 600)"},
      {R"({"track": {"points": [[1,1],[2,2],[3,3],[4,4]], "features": [{"type": "loop", "at": 3}]}})",
       "small.json: track.features[0].type: 'loop' is not one of berm, double, offCamber, roller, stepDown, "
       "stepUp, tabletop, triple, whoops"},
      {R"({"track": {"points": [[1,1],[2,2],[3,3],[4,4]], "features": [{"type": "berm"}]}})",
       "small.json: track.features[0].at: is missing"},
      {R"({"terrain": {"size": "big"}, "track": {}})", "small.json: terrain.size: expected a number"},
      {R"({"terrain": {"shape": "cliffs"}, "track": {}})",
       "small.json: terrain.shape: 'cliffs' is not one of canyon, dunes, hills, terraces"},
      {R"({"track": {"points": [[1,1],[2,2],[3,3],[4,4]]}, "props": [{"type": "trees", "within": -1}]})",
       "small.json: props[0].within: must be between 0 and 1000"},
      {R"({"terrain": {"spacing": 0.25, "size": 2000}, "track": {}})",
       "small.json: terrain.spacing: gives more than 4096 samples a side"},
      {R"({"level": 21, "track": {}})", "small.json: level: must be between 1 and 20"},
      {R"({"track": {"points": [[1,1],[2,2],[3,3],[4,4]]}, "stars": {"oneStarAbove": 90, "fiveStarsAtOrUnder": 160}})",
       "small.json: stars.fiveStarsAtOrUnder: is slower than stars.oneStarAbove"},
      {R"({"track": {"points": [[1,1],[2,2],[3,3],[4,4]]}, "opponents": [{}, {}, {}, {}]})",
       "small.json: opponents: has more than 3 entries"},
      // A text of the file stays on the error's one line (found by fuzzing).
      {R"({"kind": "hill\nshoulder", "track": {}})",
       "small.json: kind: 'hill?shoulder' is not one of career, freeRide, quickRace"},
  };
  for (const auto& c : cases) {
    const LevelLoadResult r = ParseLevel(c.text, "small.json");
    // An error must come without a level, so callers can test either of the two to know whether
    // the load worked.
    EXPECT_FALSE(r.level) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
  }
  EXPECT_EQ(LoadLevelFile("/no/such/lvl1.json").error, "/no/such/lvl1.json: cannot be read");
}

// The layout is built once for the whole suite, then shared by its tests through a const
// reference. A test that changed it would alter what the later ones see, so a test needing another
// level has to lay out its own, as the track feature and prop tests do.
class SmallLoop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { layout_ = new LevelLayout(LayOutLevel(Parse(kSmallLoop))); }
  static void TearDownTestSuite() { delete layout_; }
  static const LevelLayout& L() { return *layout_; }
  // The suite owns this object: it is created before the first test and deleted after the last.
  // Being inline, it needs no definition outside the class.
  static inline LevelLayout* layout_ = nullptr;
};

TEST_F(SmallLoop, TerrainCarriesTheRiddenSurfaceAcrossTheTrack) {
  const TrackShape& t = *L().track;
  // The centreline passes through every control point.
  for (const Vec2& point : {Vec2(60, 60), Vec2(180, 60), Vec2(180, 180), Vec2(60, 180)}) {
    // The search starts from a distance larger than any on a 240 m terrain. It compares against
    // samples rather than the curve between them, so the 0.3 m limit also has to cover the gap to
    // the nearest sample.
    float nearest = 1e9f;
    for (const TrackSample& sample : t.samples()) nearest = std::min(nearest, glm::length(sample.xz - point));
    EXPECT_LT(nearest, 0.3f);
  }
  for (float s = 0; s < t.length(); s += 7.0f)
    for (float lateral : {-3.5f, 0.0f, 3.5f}) {
      // The 8 m track reaches 4 m to each side, so 3.5 m is still on the ridden surface and clear
      // of the shoulder. The terrain is a 1 m grid that can only approximate the track's surface,
      // hence the 0.12 m of tolerance.
      const Vec3 p = t.SurfacePoint(s, lateral);
      EXPECT_NEAR(L().terrain.Sample(p.x, p.z), p.y, 0.12f) << "s " << s << " lateral " << lateral;
    }
}

TEST_F(SmallLoop, GroundLineKeepsItsGradeAwayFromFeatures) {
  const auto& samples = L().track->samples();
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const float s = samples[i].s;
    // The tabletop runs from 40 to 70 m, and 5 m more is skipped on each side of it. The berm from
    // 95 to 135 m is not skipped: banking must leave the centreline within the grade.
    if (s > 35.0f && s < 75.0f) continue;  // the tabletop
    // Dividing by the fixed step relies on the samples being evenly spaced along the track. With
    // the limit of 0.18, a step of one metre could rise by 18 cm.
    const float grade = std::fabs(samples[i].height - samples[i - 1].height) / TrackShape::kSampleStep;
    EXPECT_LE(grade, 0.18f + 1e-3f) << "at " << s;
  }
}

TEST_F(SmallLoop, FeaturesShapeTheTrack) {
  const TrackShape& t = *L().track;
  // The tabletop's top stands its height above the line either side of it.
  const float before = t.At(38.0f).height, after = t.At(72.0f).height, top = t.At(55.0f).height;
  // 38 and 72 m lie 2 m outside the jump, and 55 m is halfway between them. Averaging the two
  // heights therefore cancels a steady slope under the jump: ground at 1 m and 3 m gives a base of
  // 2 m, and the top should be near 4 m.
  EXPECT_NEAR(top - (before + after) * 0.5f, 2.0f, 0.6f);
  // The berm leans into its turn: the inside edge lies lower than the outside.
  const TrackSample& berm = t.At(115.0f);
  // The sign of the curvature decides which side is the inside, so on a nearly straight stretch
  // the comparison below would mean nothing. 115 m is the middle of the berm, which starts at 95 m
  // and is 40 m long.
  ASSERT_GT(std::fabs(berm.curvature), 0.005f) << "the berm should sit in a corner";
  // Positive curvature puts the inside of the turn at positive lateral offsets. The two points
  // compared are 7 m apart across the track, and the inner one must be more than 1 m lower.
  const float inside = berm.curvature > 0 ? 3.5f : -3.5f;
  EXPECT_LT(t.SurfacePoint(115.0f, inside).y, t.SurfacePoint(115.0f, -inside).y - 1.0f);
}

TEST_F(SmallLoop, PathNodesLieOnTheRiddenLineInOrder) {
  const auto& nodes = L().pathNodes;
  // At about 4 m between nodes, 100 of them cover some 400 m, so a path that stops partway round
  // the loop fails here.
  ASSERT_GT(nodes.size(), 100u);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Vec3 p = nodes[i].position;
    const Vec3 surface = L().track->SurfacePoint(nodes[i].s, 0.0f);
    // Only the horizontal distance is taken, because nodes float about half a metre above the
    // ground. Their height is checked separately against the terrain.
    EXPECT_NEAR(glm::length(Vec2(p.x, p.z) - Vec2(surface.x, surface.z)), 0.0f, 0.3f);
    EXPECT_NEAR(p.y - L().terrain.Sample(p.x, p.z), 0.5f, 0.15f);
    // The first node has no predecessor. The gap from the last node back to the first is not
    // measured, so it may differ from 4 m.
    if (i > 0) {
      EXPECT_NEAR(glm::length(nodes[i].position - nodes[i - 1].position), 4.0f, 0.6f);
    }
  }
  // The path begins at the file's "startAt" of 10 m, not at the track's own zero. The grid test
  // relies on this when it uses the first node as the start line.
  EXPECT_NEAR(nodes.front().s, 10.0f, 1e-3f);
}

TEST_F(SmallLoop, StartGridFitsFourRidersBehindTheLineFacingAlongTheTrack) {
  const Vec3 along = L().track->Forward(10.0f);
  for (const Pose& slot : L().startGrid) {
    const Vec3 forward = slot.rotation * kForward;
    // The track's direction is flattened and normalised again, so a slope at the start does not
    // count as a turn. A dot product above 0.99 allows about 8 degrees of error.
    EXPECT_GT(glm::dot(glm::normalize(Vec3(along.x, 0, along.z)), forward), 0.99f);
    // The vector runs from the slot to the first path node. A positive share along the slot's
    // forward direction means the line is still ahead, and the share along its right direction is
    // the sideways offset, kept under the 4 m half width.
    EXPECT_GT(glm::dot(L().pathNodes.front().position - slot.position, forward), 1.5f);  // behind the line
    EXPECT_LT(std::fabs(glm::dot(L().pathNodes.front().position - slot.position, slot.rotation * kRight)),
              3.5f);
    EXPECT_NEAR(L().terrain.Sample(slot.position.x, slot.position.z), slot.position.y, 0.15f);
  }
  // Starting b after a visits each pair of slots once and keeps a slot from being compared with
  // itself, which would give a distance of zero.
  for (std::size_t a = 0; a < 4; ++a)
    for (std::size_t b = a + 1; b < 4; ++b)
      EXPECT_GT(glm::length(L().startGrid[a].position - L().startGrid[b].position), 1.5f);
}

TEST_F(SmallLoop, FinishSpansTheTrackAndRespawnZonesCatchFallsAndRunaways) {
  const Box& f = L().finish;
  // The finish is at least 1 m wider than the 8 m track on each side. Its centre lies at 4 m along
  // the track, 6 m before the start at 10 m.
  EXPECT_GE(f.size.x, 8.0f + 2.0f);
  EXPECT_LT(glm::length(Vec2(f.center.x, f.center.z) -
                        Vec2(L().track->SurfacePoint(4.0f, 0).x, L().track->SurfacePoint(4.0f, 0).z)),
            1.0f);
  // The top of the zone, its centre plus half its height, has to be under the lowest point of the
  // terrain. Otherwise a bike riding through a dip would be respawned. The zone must also be wider
  // than the 240 m terrain to catch a fall near an edge.
  float lowest = 1e9f;
  for (float h : L().terrain.heights) lowest = std::min(lowest, h);
  bool below = false;
  for (const Box& z : L().respawnZones)
    below = below || (z.center.y + z.size.y * 0.5f < lowest && z.size.x > 240.0f);
  EXPECT_TRUE(below);
  EXPECT_EQ(L().respawnZones.size(), 5u);  // below, and the four edges
}

TEST_F(SmallLoop, PropsKeepOffTheRiddenSurface) {
  int fences = 0, trees = 0;
  for (const PropPlacement& p : L().props) {
    float nearest = 1e9f;
    for (const TrackSample& t : L().track->samples())
      nearest = std::min(nearest, glm::length(t.xz - Vec2(p.pose.position.x, p.pose.position.z)));
    if (p.kind == PropKind::Fence) {
      ++fences;
      EXPECT_GT(nearest, 4.0f);
    } else {
      ++trees;
      // Half the track is 4 m and the shoulder 6 m. The other 6 m is the clearance trees keep when
      // the file names none, so they start about 16 m from the centreline.
      EXPECT_GT(nearest, 4.0f + 6.0f + 6.0f - 0.1f);
    }
  }
  // 150 fences at 5 m apart make 750 m, more than one lap of a loop through a 120 m square, so
  // fences along one side alone would not reach this count.
  EXPECT_GT(fences, 150);
  EXPECT_EQ(trees, 50);
}

TEST(LevelLayoutTest, SameFileSameLevel) {
  // The text is parsed twice, so parsing and layout both have to be repeatable. Heights and
  // positions are compared exactly, without tolerance: any random choice must come from the file's
  // seed.
  const LevelLayout a = LayOutLevel(Parse(kSmallLoop)), b = LayOutLevel(Parse(kSmallLoop));
  EXPECT_EQ(a.terrain.heights, b.terrain.heights);
  ASSERT_EQ(a.props.size(), b.props.size());
  for (std::size_t i = 0; i < a.props.size(); ++i)
    EXPECT_EQ(a.props[i].pose.position, b.props[i].pose.position);
}

TEST(LevelFiles, EveryShippedLevelLoadsAndItsNodesLieOnTheTrack) {
  int levels = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(MOTO_SOURCE_DIR) + "/assets/levels")) {
    if (entry.path().extension() != ".json") continue;
    ++levels;
    const LevelLoadResult r = LoadLevelFile(entry.path().string());
    // The level is dereferenced below, so a file that fails to load ends the test here with its
    // own message.
    ASSERT_TRUE(r.level) << r.error;
    const LevelLayout layout = LayOutLevel(*r.level);
    for (const PathNode& n : layout.pathNodes)
      EXPECT_NEAR(n.position.y - layout.terrain.Sample(n.position.x, n.position.z), 0.5f, 0.2f)
          << entry.path();
    EXPECT_GT(layout.track->length(), 600.0f) << entry.path();
  }
  // Without this count, a folder with no level files would pass, since the loop would check
  // nothing.
  EXPECT_GE(levels, 1);
}

}  // namespace
}  // namespace moto

namespace moto {
namespace {

TEST(GeneratedLevels, EveryCareerAndFreeRideLevelLaysOutARidableLoop) {
  for (int kindIndex = 0; kindIndex < 2; ++kindIndex) {
    const LevelKind kind = kindIndex == 0 ? LevelKind::Career : LevelKind::FreeRide;
    for (int level = 1; level <= (kind == LevelKind::Career ? 20 : 4); ++level) {
      const LevelData data = GenerateLevel(level, kind);
      const LevelLayout layout = LayOutLevel(data);
      const float length = layout.track->length();
      EXPECT_GT(length, 500.0f) << data.file;
      EXPECT_LT(length, 2400.0f) << data.file;
      // The larger of the two times belongs to the smallest reward: career level 2 has 50 for the
      // most coins and 74 for the fewest.
      EXPECT_GT(data.minCoinTime, data.maxCoinTime) << data.file;
      // The loop stays on the terrain, inside its rim.
      for (const TrackSample& s : layout.track->samples()) {
        // The y of a sample's xz holds the world z, so one min and one max test both axes. The
        // terrain is square, which lets a single size bound them.
        EXPECT_GT(std::min(s.xz.x, s.xz.y), 40.0f) << data.file;
        EXPECT_LT(std::max(s.xz.x, s.xz.y), data.terrain.size - 40.0f) << data.file;
      }
    }
  }
  // The career table's rows are kept.
  EXPECT_EQ(GenerateLevel(2, LevelKind::Career).maxCoinTime, 50.0f);
  EXPECT_EQ(GenerateLevel(2, LevelKind::Career).minCoinTime, 74.0f);
  EXPECT_TRUE(GenerateLevel(18, LevelKind::Career).weather.lightning);  // the last pack is the storm
  EXPECT_EQ(GenerateLevel(7, LevelKind::Career).track.points,
            GenerateLevel(7, LevelKind::Career).track.points);
}

}  // namespace
}  // namespace moto

#include "scenes/level/LevelSource.h"

namespace moto {
namespace {

// A name must match completely: a leading zero, a trailing letter or a number past the last level
// is refused, even where the digits hold a valid level as in "lvl07". The kind and number in the
// refused rows are fillers and are not compared.
TEST(RaceScenes, NamesMapToTheirLevels) {
  const struct {
    const char* scene;
    bool race;
    LevelKind kind;
    int number;
  } cases[] = {
      {"lvl1", true, LevelKind::Career, 1},
      {"lvl20", true, LevelKind::Career, 20},
      {"lvl_freeride4", true, LevelKind::FreeRide, 4},
      {"level13", true, LevelKind::QuickRace, 13},
      {"lvl21", false, LevelKind::Career, 0},
      {"lvl0", false, LevelKind::Career, 0},
      {"lvl07", false, LevelKind::Career, 0},
      {"lvl_freeride5", false, LevelKind::Career, 0},
      {"menu1", false, LevelKind::Career, 0},
      {"lvl3x", false, LevelKind::Career, 0},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseRaceSceneName(c.scene);
    ASSERT_EQ(parsed.has_value(), c.race) << c.scene;
    if (!parsed) continue;
    EXPECT_EQ(parsed->kind, c.kind) << c.scene;
    EXPECT_EQ(parsed->number, c.number) << c.scene;
  }
  // Authored and generated levels alike.
  EXPECT_EQ(LevelForScene({LevelKind::Career, 1}).level->name, "Green Valley");
  EXPECT_EQ(LevelForScene({LevelKind::QuickRace, 1}).level->kind, LevelKind::QuickRace);
  EXPECT_TRUE(LevelForScene({LevelKind::Career, 17}).level.has_value());
}

}  // namespace
}  // namespace moto

namespace moto {
namespace {

// Steepest rise per metre around (x, z), over one metre.
float Slope(const TerrainSettings& t, float x, float z) {
  // The two heights are taken half a metre to either side, so their difference is already a rise
  // per metre and needs no division. Rises of 0.3 along x and 0.4 along z combine to a slope of
  // 0.5.
  const float dx = NaturalHeight(t, x + 0.5f, z) - NaturalHeight(t, x - 0.5f, z);
  const float dz = NaturalHeight(t, x, z + 0.5f) - NaturalHeight(t, x, z - 0.5f);
  return std::sqrt(dx * dx + dz * dz);
}

TEST(TerrainShapes, EachShapeMakesItsOwnGround) {
  TerrainSettings hills;
  hills.hillHeight = 18.0f;
  TerrainSettings terraces = hills;
  terraces.shape = TerrainShape::Terraces;
  terraces.terraceStep = 5.0f;
  // Share of flat ground (under 5%) and of faces steeper than 1:1 on the floor.
  auto shares = [](const TerrainSettings& t, float* flat, float* sheer) {
    // The grid keeps 100 m away from the edges of the default 600 m terrain, so the rim does not
    // count as floor. Steps of 7 m give 58 points along each axis, 3364 in all. The counters add
    // comparison results as 0 or 1.
    int n = 0, f = 0, s = 0;
    for (float x = 100; x < 500; x += 7)
      for (float z = 100; z < 500; z += 7, ++n) {
        const float g = Slope(t, x, z);
        f += g < 0.05f;
        s += g > 1.0f;
      }
    *flat = float(f) / float(n);
    *sheer = float(s) / float(n);
  };
  float flat = 0, sheer = 0;
  shares(hills, &flat, &sheer);
  EXPECT_LT(flat, 0.3f);
  EXPECT_EQ(sheer, 0.0f) << "rolling hills have no walls";
  shares(terraces, &flat, &sheer);
  EXPECT_GT(flat, 0.6f) << "a quarry is benches";
  EXPECT_GT(sheer, 0.02f) << "with sheer faces between them";

  TerrainSettings dunes = hills;
  dunes.shape = TerrainShape::Dunes;
  dunes.hillHeight = 5.0f;
  dunes.rimWidth = 150.0f;
  for (float z = 100; z < 500; z += 50) {
    // The sea lies on the high x side, so the same row is tested 5 m from that edge and again at x
    // 200, far outside the 150 m rim.
    EXPECT_LT(NaturalHeight(dunes, dunes.size - 5.0f, z), dunes.seaLevel) << "the sea side, z " << z;
    EXPECT_GT(NaturalHeight(dunes, 200.0f, z), dunes.seaLevel) << "the land, z " << z;
  }

  TerrainSettings canyon = hills;
  canyon.shape = TerrainShape::Canyon;
  canyon.rimHeight = 60.0f;
  canyon.rimWidth = 80.0f;
  canyon.terraceStep = 10.0f;
  float steepest = 0.0f;
  // A wall climbing 60 m evenly over 80 m would have a slope of 0.75. Asking for more than 1.5
  // somewhere in the rim shows that the climb comes in steps, and half-metre sampling is fine
  // enough not to jump over a face.
  for (float x = 2; x < 80; x += 0.5f) steepest = std::max(steepest, Slope(canyon, x, 300.0f));
  EXPECT_GT(NaturalHeight(canyon, 2.0f, 300.0f) - NaturalHeight(canyon, 100.0f, 300.0f), 40.0f);
  EXPECT_GT(steepest, 1.5f) << "the walls climb in sheer steps";
}

TEST(TrackFeatures, AnOffCamberTurnFallsAwayWhereABermLeansIn) {
  std::string text = kSmallLoop;
  const std::string berm = R"("type": "berm")";
  LevelData banked = Parse(text.c_str());
  // Only the type changes, so position, length and bank stay equal and the two layouts differ by
  // the feature's kind alone. The searched text must match the file's spelling exactly: when it is
  // not found, replace throws.
  text.replace(text.find(berm), berm.size(), R"("type": "offCamber")");
  LevelData off = Parse(text.c_str());
  ASSERT_EQ(off.track.features[1].kind, FeatureKind::OffCamber);
  const LevelLayout a = LayOutLevel(banked), b = LayOutLevel(off);
  const TrackSample& corner = a.track->At(115.0f);
  // The inside is read from the banked layout and used for both, since the same control points
  // give the same turn.
  const float inside = corner.curvature > 0 ? 3.5f : -3.5f;
  EXPECT_LT(a.track->SurfacePoint(115.0f, inside).y, a.track->SurfacePoint(115.0f, -inside).y - 1.0f);
  EXPECT_GT(b.track->SurfacePoint(115.0f, inside).y, b.track->SurfacePoint(115.0f, -inside).y + 0.5f);
}

TEST(TrackProps, FloodlightsFaceTheTrackAndBeltsOfTreesStandBesideIt) {
  std::string text = kSmallLoop;
  const std::string props = R"("props": [{"type": "fence", "spacing": 5}, {"type": "trees", "count": 50}])";
  text.replace(text.find(props), props.size(),
               R"("props": [{"type": "floodlights", "spacing": 30},
                            {"type": "trees", "count": 80, "clearance": 2, "within": 10}])");
  const LevelLayout L = LayOutLevel(Parse(text.c_str()));
  int masts = 0, trees = 0;
  const float edge = 4.0f + 6.0f;  // half the width and the shoulder
  for (const PropPlacement& p : L.props) {
    float nearest = 1e9f;
    Vec2 towards(0.0f);
    for (const TrackSample& t : L.track->samples()) {
      const Vec2 d = t.xz - Vec2(p.pose.position.x, p.pose.position.z);
      // The comma keeps both assignments under the if, so the direction belongs to the sample that
      // is nearest so far.
      if (glm::length(d) < nearest) nearest = glm::length(d), towards = glm::normalize(d);
    }
    if (p.kind == PropKind::Floodlights) {
      ++masts;
      const Vec3 facing = p.pose.rotation * kForward;
      // A dot product above 0.9 lets a mast turn up to about 26 degrees away from the nearest
      // point of the track.
      EXPECT_GT(glm::dot(Vec2(facing.x, facing.z), towards), 0.9f) << "mast " << masts;
      EXPECT_NEAR(nearest, 4.0f + 6.0f, 0.6f);
    } else {
      ++trees;
      EXPECT_GT(nearest, edge + 2.0f - 0.1f);
      // With a clearance of 2 m and a belt of 10 m, trees stand 12 to 22 m from the centreline,
      // plus a little slack.
      EXPECT_LT(nearest, edge + 2.0f + 10.0f + 0.6f);
    }
  }
  EXPECT_GT(masts, 10);
  EXPECT_EQ(trees, 80);
}

// A soft edge holds only beside the track: no piece of a fence, tape or
// stack line reaches in over the ridden surface. A lone bale or tyre stack
// (70-90 m apart in the quarry, the dunes and their free rides) once kept a
// piece half as long as the gap to the next one, which cut across the next
// bend and held bikes on a line through it.
TEST(TrackProps, NoEdgePieceReachesOverTheTrack) {
  const std::pair<int, LevelKind> levels[] = {
      {5, LevelKind::Career},   {6, LevelKind::Career},   {7, LevelKind::Career},  {8, LevelKind::Career},
      {9, LevelKind::Career},   {10, LevelKind::Career},  {11, LevelKind::Career}, {12, LevelKind::Career},
      {2, LevelKind::FreeRide}, {3, LevelKind::FreeRide}, {13, LevelKind::Career}, {17, LevelKind::Career}};
  for (const auto& [level, kind] : levels) {
    const LevelData data = GenerateLevel(level, kind);
    const LevelLayout L = LayOutLevel(data);
    const float halfWidth = data.track.width * 0.5f;
    // The last four pieces are the world's boundary, far from the track.
    ASSERT_GT(L.fences.size(), 4u) << data.file;
    // Adding 4 to the index avoids subtracting from an unsigned size, which would wrap round for a
    // short list. The assertion above ensures that at least one piece is tested.
    for (std::size_t k = 0; k + 4 < L.fences.size(); ++k) {
      const FenceLine& f = L.fences[k];
      const Vec2 c(f.centre.x, f.centre.z), a(f.along.x, f.along.z);
      float nearest = 1e9f;
      for (const TrackSample& t : L.track->samples()) {
        // This finds the closest point of the piece to a sample: the offset along the piece,
        // limited to its ends. For a piece of half length 5, a sample 8 m along is measured from
        // the end at 5.
        const float u = std::clamp(glm::dot(t.xz - c, a), -f.halfLength, f.halfLength);
        nearest = std::min(nearest, glm::length(t.xz - (c + a * u)));
      }
      // A piece on the inside of a tight bend leans in by its sagitta.
      ASSERT_GT(nearest, halfWidth - 1.0f) << data.file << ": piece " << k << " of " << 2.0f * f.halfLength
                                           << " m at (" << c.x << ", " << c.y << ")";
    }
  }
}

// Every generated track is one a race can be held on: named, with jumps on
// it and berms in its corners, its stretches apart, no path node or grid
// slot inside a respawn zone, and rivals that get faster pack by pack (the
// quarry's above the valley's in the first pack's files).
TEST(GeneratedLevels, EveryTrackHasItsFeaturesAndAClearCourse) {
  float previousSkill = 0.0f;
  for (int level = 1; level <= 4; ++level) {
    const LevelLoadResult file = LevelForScene({LevelKind::Career, level});
    ASSERT_TRUE(file.level) << file.error;
    float skill = 0.0f;
    for (const Opponent& o : file.level->opponents) skill += o.skill / float(file.level->opponents.size());
    // The bar is the highest average skill among the first four levels, which the first level of
    // the next pack must beat. Averages rather than sums keep a level with more rivals from
    // counting as harder.
    previousSkill = std::max(previousSkill, skill);
  }
  for (int level = 5; level <= 20; ++level) {
    const LevelData data = GenerateLevel(level, LevelKind::Career);
    const LevelLayout L = LayOutLevel(data);
    EXPECT_FALSE(data.name.empty() || data.character.empty()) << level;
    int jumps = 0;
    for (const TrackFeature& f : data.track.features) {
      // The whole chain of comparisons is evaluated before it is added, so one feature counts as
      // one jump at most.
      jumps += f.kind == FeatureKind::Tabletop || f.kind == FeatureKind::Double ||
               f.kind == FeatureKind::Triple || f.kind == FeatureKind::StepUp ||
               f.kind == FeatureKind::StepDown;
      if (f.kind == FeatureKind::Berm || f.kind == FeatureKind::OffCamber) {
        // Curvature is tested at the middle of the feature, in either direction. More than 0.01
        // means a turn with a radius under 100 m.
        EXPECT_GT(std::fabs(L.track->At(f.at + f.length * 0.5f).curvature), 0.01f)
            << "level " << level << ": a berm at " << f.at << " m sits on a straight";
      }
    }
    EXPECT_GE(jumps, 2) << "level " << level;
    const auto& samples = L.track->samples();
    for (std::size_t i = 0; i < samples.size(); i += 8)
      for (std::size_t j = i + 120; j < samples.size(); j += 4) {
        // On a loop the distance between two samples is the shorter way round. On a 1000 m track,
        // samples at 50 and 980 m are 70 m apart across the start, not 930.
        const float along =
            std::min(samples[j].s - samples[i].s, L.track->length() - samples[j].s + samples[i].s);
        // Samples close together along the track are close on the ground as well, so they say
        // nothing about two stretches meeting. For a track 8 m wide, the centrelines must stay 18
        // m apart, which leaves 10 m between the edges.
        if (along > 60.0f) {
          ASSERT_GT(glm::length(samples[i].xz - samples[j].xz), data.track.width + 10.0f)
              << "level " << level << ": stretches at " << samples[i].s << " and " << samples[j].s << " m";
        }
      }
    auto inZone = [&](const Vec3& p) {
      for (const Box& z : L.respawnZones) {
        // The distance from the centre less half the size is negative inside the box, and it has
        // to be so on all three axes. In a zone 10 m wide, a point 4 m from the centre gives -1
        // and one at 6 m gives 1. A point exactly on a face counts as outside.
        const Vec3 d = glm::abs(p - z.center) - z.size * 0.5f;
        if (d.x < 0 && d.y < 0 && d.z < 0) return true;
      }
      return false;
    };
    for (const PathNode& n : L.pathNodes)
      ASSERT_FALSE(inZone(n.position)) << "level " << level << " node at " << n.s;
    // Slots lie on the ground, so they are raised by half a metre to about the height of the path
    // nodes.
    for (const Pose& slot : L.startGrid) EXPECT_FALSE(inZone(slot.position + Vec3(0, 0.5f, 0))) << level;
    // This picks levels 5, 9, 13 and 17, the first of each pack of four. The average found becomes
    // the bar for the next pack, while levels within a pack are not compared with each other.
    if (level % 4 == 1) {
      float skill = 0.0f;
      for (const Opponent& o : data.opponents) skill += o.skill / float(data.opponents.size());
      EXPECT_GT(skill, previousSkill) << "pack of level " << level;
      previousSkill = skill;
    }
  }
}

}  // namespace
}  // namespace moto
