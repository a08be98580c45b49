// A small integer for each type asked about, handed out in the order the
// types are first asked about in the process: the engine's per-type lists
// are kept in a vector by it, with no look-up by the type's name.
#pragma once

#include <cstddef>

namespace moto {

std::size_t NextTypeId();

template <class T>
std::size_t TypeId() {
  static const std::size_t id = NextTypeId();
  return id;
}

}  // namespace moto
