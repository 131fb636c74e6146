#include <cstdlib>
#include <new>
#include <vector>

#include "engine/scene/Component.hpp"

namespace engine {
namespace {

// Sanitizer builds use the global allocator so every component keeps ASan's use-after-free
// checks; release builds pack components of one size class together.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 1024;
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kCacheLine = 64;

class SizeClassPool {
public:
  void* Allocate(std::size_t blockSize) {
    if (!free_) Grow(blockSize);
    FreeBlock* b = free_;
    free_ = b->next;
    return b;
  }
  void Release(void* p) {
    auto* b = static_cast<FreeBlock*>(p);
    b->next = free_;
    free_ = b;
  }

private:
  struct FreeBlock {
    FreeBlock* next;
  };
  void Grow(std::size_t blockSize) {
    const std::size_t count = std::max<std::size_t>(1, kChunkBytes / blockSize);
    auto* chunk = static_cast<unsigned char*>(::operator new(count * blockSize, std::align_val_t(kCacheLine)));
    chunks_.push_back(chunk);
    // Hand blocks out in address order.
    for (std::size_t i = count; i-- > 0;) Release(chunk + i * blockSize);
  }
  FreeBlock* free_ = nullptr;
  std::vector<unsigned char*> chunks_;  // kept for the program's life, like the component types
};

SizeClassPool& PoolFor(std::size_t rounded) {
  static SizeClassPool pools[kMaxPooled / kGranule];
  return pools[rounded / kGranule - 1];
}

std::size_t RoundUp(std::size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }

}  // namespace

void* Component::operator new(std::size_t size) {
  const std::size_t rounded = RoundUp(size);
  if (!kPooled || rounded > kMaxPooled) return ::operator new(size);
  return PoolFor(rounded).Allocate(rounded);
}

void Component::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  const std::size_t rounded = RoundUp(size);
  if (!kPooled || rounded > kMaxPooled) return ::operator delete(p);
  PoolFor(rounded).Release(p);
}

}  // namespace engine
