#pragma once
// Counts the program's heap allocations, to show that a warm step makes none. Include it in one
// source of a benchmark program only: it replaces the global allocation functions.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<long> allocations{0};
}  // namespace bench_support

// GCC sees malloc'd storage handed to free through operator delete and cannot tell it is this
// pair: its mismatch warning is quiet here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  bench_support::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
