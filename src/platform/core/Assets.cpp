/*
 * Finds the assets directory on first use, remembers it and builds asset paths from it; a
 * directory set by SetAssetsDir takes the place of the search.
 */
#include "platform/core/Assets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace moto {

namespace fs = std::filesystem;

namespace {

std::string& Dir() {
  static std::string dir;
  return dir;
}

std::string FindAssets() {
  // The variable is taken as it is, without the "levels" check the candidates below must pass.
  if (const char* env = std::getenv("MOTO_ASSETS"); env && *env) return env;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const fs::path& candidate :
         {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
      if (fs::is_directory(candidate / "levels", ec)) return candidate.string();
  }
#ifdef MOTO_SOURCE_ASSETS
  return MOTO_SOURCE_ASSETS;
#else
  return "assets";
#endif
}

}  // namespace

const std::string& AssetsDir() {
  // Empty means not yet searched, so SetAssetsDir("") makes the next call search again.
  if (Dir().empty()) Dir() = FindAssets();
  return Dir();
}

std::string AssetPath(const std::string& relative) { return AssetsDir() + "/" + relative; }

void SetAssetsDir(std::string dir) { Dir() = std::move(dir); }

}  // namespace moto
