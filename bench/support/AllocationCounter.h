#pragma once
// Counts every heap allocation made through operator new, for the
// benchmarks that report allocations per step or frame. It replaces the
// global allocation functions, so include it in exactly one file of a
// program (each benchmark program is one file).
//
// The replacement operator delete frees what the replacement operator new
// took from malloc; GCC cannot see they belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace benchsupport {

inline std::atomic<long long>& allocationCount() {
  static std::atomic<long long> count{0};
  return count;
}

// Allocations since the program started.
inline long long allocations() { return allocationCount().load(std::memory_order_relaxed); }

inline void* countedAllocation(std::size_t n) {
  allocationCount().fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace benchsupport

void* operator new(std::size_t n) { return benchsupport::countedAllocation(n); }
void* operator new[](std::size_t n) { return benchsupport::countedAllocation(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
