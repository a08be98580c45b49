/*
 * Hands out distinct type numbers, from 0 up, across threads.
 */
#include "platform/core/TypeId.h"

#include <atomic>

namespace moto {

std::size_t NextTypeId() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace moto
