#pragma once
// Counts every operator new of the program, so a benchmark or a test can say how often a piece of work allocates.
// It replaces the global operator new, so exactly one source file of a program includes it.
#include <atomic>
#include <cstdlib>
#include <new>

namespace counted_new {
inline std::atomic<long> count{0};
inline long Allocations() { return count.load(std::memory_order_relaxed); }
}  // namespace counted_new

// Out of line, so GCC does not pair the inlined malloc with a delete and warn of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t n) {
    counted_new::count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
