// The garage catalogue as it was when the game was built
// (assets/catalogue.json, compiled in by cmake/EmbedText.cmake): what the
// game falls back to when the catalogue on disk is missing or damaged, so
// the garage never sells from empty or free tables.
#pragma once

#include <cstddef>
#include <string_view>

namespace moto {

extern const char kBuiltInCatalogue[];
extern const std::size_t kBuiltInCatalogue_size;

inline std::string_view BuiltInCatalogueText() { return {kBuiltInCatalogue, kBuiltInCatalogue_size}; }

}  // namespace moto
