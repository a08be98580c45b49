#include "progress/GameCatalogue.h"

#include <cstdlib>
#include <memory>

#include "platform/core/Log.h"
#include "progress/BuiltInCatalogue.h"

namespace moto {

namespace {

std::unique_ptr<Catalogue>& Kept() {
  static std::unique_ptr<Catalogue> kept;
  return kept;
}

}  // namespace

Catalogue LoadCatalogueOrBuiltIn(const std::string& path) {
  std::string error;
  if (auto c = Catalogue::Load(path, &error)) return std::move(*c);
  std::string builtInError;
  auto builtIn = Catalogue::Parse(BuiltInCatalogueText(), &builtInError);
  if (!builtIn) {
    // The build checks the shipped file, so this is a broken build, not a
    // damaged install: nothing sensible can be sold, so the game stops.
    Log::Error("catalogue: the built-in copy is damaged too (" + builtInError + ")");
    std::exit(2);
  }
  Log::Error(error + "; using the catalogue built into the game");
  return std::move(*builtIn);
}

const Catalogue& GameCatalogue() {
  if (!Kept()) Kept() = std::make_unique<Catalogue>(LoadCatalogueOrBuiltIn(AssetPath(kCatalogueAsset)));
  return *Kept();
}

void ResetGameCatalogue() { Kept().reset(); }

}  // namespace moto
