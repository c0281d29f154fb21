#pragma once
// Counts every heap allocation of the program, so a benchmark can report allocations per frame.
// It replaces the global operator new and delete: include it in exactly one file of a program.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<int64_t> allocations{0};
// The allocations of the calling thread alone (a frame's own, without a save thread's).
inline thread_local int64_t threadAllocations = 0;
// While set, every allocation passes through TraceAllocation, a place for a debugger's breakpoint.
inline bool traceAllocations = false;
[[gnu::noinline]] inline void TraceAllocation() { asm volatile(""); }
}  // namespace bench

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // both halves are replaced together
void* operator new(std::size_t size) {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  ++bench::threadAllocations;
  if (bench::traceAllocations) bench::TraceAllocation();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
