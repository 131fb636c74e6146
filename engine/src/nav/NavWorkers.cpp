#include "nav/NavWorkers.hpp"

#include <algorithm>

namespace engine {
namespace {

// Chunks of fewer items share cache lines of what they write with their neighbours.
constexpr int kMinChunk = 16;
// Chunks per worker: enough to even out agents that cost more than others.
constexpr int kChunksPerWorker = 8;
// Polls before a worker sleeps, or the waiting caller starts yielding, about fifty microseconds.
constexpr int kSpins = 2000;

// The loop word: 24 bits of loop number, 20 of item count, 20 of the next item.
constexpr int kItemBits = 20;
constexpr std::uint64_t kItemMask = (std::uint64_t{1} << kItemBits) - 1;
constexpr std::uint64_t kLoopMask = (std::uint64_t{1} << 24) - 1;

std::uint64_t LoopOf(std::uint64_t state) { return state >> (2 * kItemBits); }
int CountOf(std::uint64_t state) { return static_cast<int>((state >> kItemBits) & kItemMask); }
int NextOf(std::uint64_t state) { return static_cast<int>(state & kItemMask); }

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

}  // namespace

NavWorkers::NavWorkers(int workers) {
  const int extra = std::clamp(workers, 1, kMaxWorkers) - 1;
  threads_.reserve(static_cast<std::size_t>(extra));
  for (int i = 0; i < extra; ++i) threads_.emplace_back([this, i] { Work(i + 1); });
}

NavWorkers::~NavWorkers() {
  {
    std::lock_guard lock(mutex_);
    stopping_.store(true);
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

int NavWorkers::DefaultWorkers() {
  // The count of cores is read from the system on every call, a few microseconds each, and the
  // crowd asks for it every step: read once.
  static const int workers =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, kMaxWorkers);
  return workers;
}

int NavWorkers::ChunkFor(int count) const {
  return std::max(kMinChunk, count / (workers() * kChunksPerWorker));
}

void NavWorkers::TakeChunks(int worker, std::uint64_t loop) {
  std::uint64_t state = state_.load(std::memory_order_acquire);
  for (;;) {
    if (LoopOf(state) != loop) return;
    const int begin = NextOf(state);
    const int count = CountOf(state);
    if (begin >= count) return;
    const int end = std::min(count, begin + ChunkFor(count));
    const std::uint64_t taken = (state & ~kItemMask) | static_cast<std::uint64_t>(end);
    if (!state_.compare_exchange_weak(state, taken, std::memory_order_acq_rel,
                                      std::memory_order_acquire))
      continue;
    job_(context_, begin, end, worker);
    unfinished_.fetch_sub(1, std::memory_order_release);
    state = taken;
  }
}

void NavWorkers::Run(int count, Job job, void* context) {
  if (count <= 0) return;
  if (threads_.empty() || count < std::max(minItems_, 2 * kMinChunk) ||
      count > static_cast<int>(kItemMask)) {
    job(context, 0, count, 0);
    return;
  }
  job_ = job;
  context_ = context;
  const int chunk = ChunkFor(count);
  unfinished_.store((count + chunk - 1) / chunk, std::memory_order_relaxed);
  const std::uint64_t loop = (LoopOf(state_.load(std::memory_order_relaxed)) + 1) & kLoopMask;
  // Sequentially consistent against a worker going to sleep: either it sees this loop, or the
  // caller sees it asleep and wakes it.
  state_.store((loop << (2 * kItemBits)) | (static_cast<std::uint64_t>(count) << kItemBits));
  if (sleepers_.load() > 0) {
    std::lock_guard lock(mutex_);
    wake_.notify_all();
  }
  TakeChunks(0, loop);
  for (int spin = 0; unfinished_.load(std::memory_order_acquire) != 0; ++spin) {
    if (spin < kSpins)
      Relax();
    else
      std::this_thread::yield();
  }
}

void NavWorkers::WaitForJob(std::uint64_t& seen) {
  for (int spin = 0; spin < kSpins; ++spin) {
    if (stopping_.load(std::memory_order_relaxed)) return;
    if (LoopOf(state_.load(std::memory_order_relaxed)) != seen) break;
    Relax();
  }
  if (LoopOf(state_.load()) == seen && !stopping_.load()) {
    std::unique_lock lock(mutex_);
    sleepers_.fetch_add(1);
    wake_.wait(lock, [&] { return stopping_.load() || LoopOf(state_.load()) != seen; });
    sleepers_.fetch_sub(1);
  }
  seen = LoopOf(state_.load(std::memory_order_acquire));
}

void NavWorkers::Work(int worker) {
  std::uint64_t seen = 0;
  for (;;) {
    WaitForJob(seen);
    if (stopping_.load()) return;
    TakeChunks(worker, seen);
  }
}

}  // namespace engine
