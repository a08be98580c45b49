// The career cards' pictures: the track's own map, drawn once and kept in
// the data folder, drawn again when what is kept is not this track's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Files.h"
#include "platform/render/Image.h"
#include "scenes/level/LevelLayout.h"
#include "scenes/level/LevelSource.h"
#include "scenes/level/TrackMap.h"
#include "scenes/menu/CareerPicture.h"
#include "support/TempDir.h"

namespace moto {
namespace {

LevelData Career(int n) {
  LevelLoadResult r = LevelForScene({LevelKind::Career, n});
  EXPECT_TRUE(r.level) << r.error;
  return r.level ? *r.level : LevelData{};
}

// The one kept picture in `dir`, "" when there is none.
std::string KeptFile(const std::string& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".png") return entry.path().string();
  return "";
}

Image Solid(int side, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Image out;
  out.width = out.height = side;
  for (int i = 0; i < side * side; ++i) out.pixels.insert(out.pixels.end(), {r, g, b, 255});
  return out;
}

TEST(TrackMap, ShowsTheTrackWhereItRunsAndChangesItsKeyWithIt) {
  const LevelLayout layout = LayOutLevel(Career(2));
  const Image map = DrawTrackMap(layout, kCareerPictureSize);
  ASSERT_EQ(map.width, kCareerPictureSize);
  ASSERT_EQ(map.height, kCareerPictureSize);
  // Along the centreline, away from the features' colours, the map is the
  // track's brown, not the green terrain beside it (a few points take the
  // colour of a feature, the start or a path node drawn over them).
  const float k = float(kCareerPictureSize) / layout.terrain.size();
  int onTrack = 0, samples = 0;
  for (std::size_t i = 0; i < layout.track->samples().size(); i += 7) {
    const TrackSample& t = layout.track->samples()[i];
    Color feature;
    if (FeatureColourAt(layout, t.s, &feature)) continue;
    ++samples;
    const Color c = map.At(int(t.xz.x * k), int((layout.terrain.size() - t.xz.y) * k));
    if (c.r > c.g && c.g > c.b) ++onTrack;
  }
  EXPECT_GT(onTrack, samples * 3 / 4) << onTrack << " of " << samples << " centreline points";
  const Color corner = map.At(0, 0);
  EXPECT_GT(corner.g, corner.r) << "the valley's edge is green";

  // The key follows what the map shows, and nothing else.
  const LevelData level = Career(2);
  EXPECT_EQ(TrackMapKey(level), TrackMapKey(Career(2)));
  EXPECT_NE(TrackMapKey(level), TrackMapKey(Career(3)));
  LevelData moved = level;
  moved.track.points[0].x += 1.0f;
  EXPECT_NE(TrackMapKey(moved), TrackMapKey(level));
  LevelData renamed = level;
  renamed.name = "Other";
  renamed.maxCoinTime += 5.0f;
  EXPECT_EQ(TrackMapKey(renamed), TrackMapKey(level));
}

TEST(CareerPicture, IsDrawnOnceAndKeptUntilTheKeptFileIsNotTheTracks) {
  enum class Before { Nothing, KeptPicture, Damaged, WrongSize };
  struct Case {
    Before before;
    bool readBack;  // the kept file is what comes back
    const char* what;
  };
  const Case cases[] = {
      {Before::Nothing, false, "nothing kept: drawn, then kept"},
      {Before::KeptPicture, true, "a kept picture is read, not drawn"},
      {Before::Damaged, false, "a damaged file is drawn again"},
      {Before::WrongSize, false, "a picture of another size is drawn again"},
  };
  // Where level 2's picture is kept, and what its drawing looks like.
  test::TempDir first;
  ASSERT_TRUE(CareerPicture(2, first.path()));
  const std::string keptName = std::filesystem::path(KeptFile(first.path())).filename().string();
  ASSERT_FALSE(keptName.empty()) << "the drawn picture is kept";
  const Image drawn = ReadPng(first.File(keptName));

  for (const Case& c : cases) {
    test::TempDir dir;
    const std::string path = dir.File(keptName);
    bool ready = true;
    if (c.before == Before::KeptPicture) ready = WritePng(Solid(kCareerPictureSize, 200, 0, 0), path);
    if (c.before == Before::Damaged) ready = WriteFileAtomic(path, "not a picture");
    if (c.before == Before::WrongSize) ready = WritePng(Solid(16, 200, 0, 0), path);
    ASSERT_TRUE(ready) << c.what;
    EXPECT_EQ(KeptCareerPicture(2, dir.path()) != nullptr, c.readBack) << c.what;
    const auto picture = CareerPicture(2, dir.path());
    ASSERT_TRUE(picture) << c.what;
    ASSERT_EQ(picture->width, kCareerPictureSize) << c.what;
    ASSERT_EQ(picture->pixels.size(), drawn.pixels.size()) << c.what;
    EXPECT_EQ(picture->pixels == drawn.pixels, !c.readBack) << c.what;
    EXPECT_EQ(picture->pixels[0], c.readBack ? 200 : drawn.pixels[0]) << c.what;
    EXPECT_EQ(ReadPng(path).pixels == drawn.pixels, !c.readBack) << c.what << ": the file left behind";
  }
}

TEST(CareerPicture, AFolderThatCannotBeWrittenStillGivesThePicture) {
  test::TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.File("blocked"), "a file where the folder would be"));
  const auto picture = CareerPicture(2, dir.File("blocked") + "/track-maps");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, kCareerPictureSize);
}

}  // namespace
}  // namespace moto
