// Where the game's data (levels, catalogue, language document) lives: the
// MOTO_ASSETS folder when set, else assets/ beside or above the executable
// (build/motocross finds the source tree's assets/), else the tree the game
// was built from.
#pragma once

#include <string>

namespace moto {

const std::string& AssetsDir();
// "levels/lvl1.json" -> "<assets>/levels/lvl1.json".
std::string AssetPath(const std::string& relative);
// For tests and tools that bring their own data.
void SetAssetsDir(std::string dir);

}  // namespace moto
