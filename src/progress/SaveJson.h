// The save file as JSON for `motocross --print-save`: every member of the
// save record, by name, in file order (numbers, booleans, strings, null).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moto {

// The JSON text (indented, ending in a newline), or nullopt with *error set
// to one line naming what is wrong with the bytes.
std::optional<std::string> SaveFileToJson(std::string_view bytes, std::string* error);

}  // namespace moto
