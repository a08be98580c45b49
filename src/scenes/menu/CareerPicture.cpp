/*
 * Supplies a career level's map picture, from a kept PNG if there is one, else by drawing and
 * saving it. Both lookups load the level first, because the file name holds a key computed from
 * its data.
 */
#include "scenes/menu/CareerPicture.h"

#include <cinttypes>
#include <cstdio>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "scenes/level/LevelLayout.h"
#include "scenes/level/LevelSource.h"
#include "scenes/level/TrackMap.h"

namespace moto {
namespace {

std::shared_ptr<OverlayImage> ToOverlay(Image&& image) {
  auto out = std::make_shared<OverlayImage>();
  out->width = image.width;
  out->height = image.height;
  out->pixels = std::move(image.pixels);
  return out;
}

std::string PicturePath(const std::string& dir, int level, const LevelData& data) {
  char name[64];
  // The key is padded to 16 hex digits: level 7 with key 0xab gives
  // "/level7-00000000000000ab.png".
  std::snprintf(name, sizeof name, "/level%d-%016" PRIx64 ".png", level, TrackMapKey(data));
  return dir + name;
}

std::shared_ptr<OverlayImage> ReadKept(const std::string& path) {
  if (!FileExists(path)) return nullptr;
  Image kept = ReadPng(path);
  // A picture of any other size counts as not kept, so CareerPicture draws it again and writes to
  // the same path.
  if (kept.width != kCareerPictureSize || kept.height != kCareerPictureSize) return nullptr;
  return ToOverlay(std::move(kept));
}

}  // namespace

std::shared_ptr<OverlayImage> KeptCareerPicture(int level, const std::string& dir) {
  const LevelLoadResult r = LevelForScene({LevelKind::Career, level});
  return r.level ? ReadKept(PicturePath(dir, level, *r.level)) : nullptr;
}

std::shared_ptr<OverlayImage> CareerPicture(int level, const std::string& dir) {
  const LevelLoadResult r = LevelForScene({LevelKind::Career, level});
  if (!r.level) return nullptr;
  const std::string path = PicturePath(dir, level, *r.level);
  if (auto kept = ReadKept(path)) return kept;
  Image map = DrawTrackMap(LayOutLevel(*r.level), kCareerPictureSize);
  std::string error;
  // The folder must exist before the file is written. A failure of either is only logged, and the
  // drawn map is still returned.
  if (!EnsureDir(dir, &error) || !WritePng(map, path, &error))
    Log::Warning("career picture of level " + std::to_string(level) + " not kept: " + error);
  return ToOverlay(std::move(map));
}

}  // namespace moto
