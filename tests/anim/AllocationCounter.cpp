// The anim test program's operator new: plain malloc, counted while an
// AllocationCounter lives. In a file of its own so no caller inlines it.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int> g_counters{0};
std::atomic<int> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (g_counters > 0) ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace moto::test {

AllocationCounter::AllocationCounter() {
  g_allocations = 0;
  ++g_counters;
}
AllocationCounter::~AllocationCounter() { --g_counters; }
int AllocationCounter::allocations() const { return g_allocations; }

}  // namespace moto::test
