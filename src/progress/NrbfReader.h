// Reads an MS-NRBF stream into a Document. Every byte is treated as hostile:
// the records are walked with an explicit stack (no recursion), every count
// and length is checked against what is left of the input before anything is
// sized by it, and anything unreadable ends the read with one error line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "progress/NrbfDocument.h"

namespace moto::nrbf {

struct ReadLimits {
  // Objects nested inside members or array slots, deeper than this, are
  // refused (a real save is one level deep).
  int maxDepth = 64;
};

// The document, or nullopt with *error set to one line such as
// "offset 212: string length 90000 runs past the end of the data".
std::optional<Document> ReadNrbf(std::string_view bytes, std::string* error, ReadLimits limits = {});

}  // namespace moto::nrbf
