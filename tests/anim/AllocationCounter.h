// Counts the heap allocations made while one of these lives (the test
// program's operator new reports to it).
#pragma once

namespace moto::test {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  int allocations() const;
};

}  // namespace moto::test
