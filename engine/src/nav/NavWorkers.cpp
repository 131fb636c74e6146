/*
 * Runs one loop at a time over threads that live as long as the pool. Run stores the job in shared
 * fields, bumps generation_ to release the workers, then takes chunks alongside them. Each worker
 * lowers busy_ when no chunk is left, and Run returns once it reaches zero. The fields hold a
 * single job, so pooled loops must not overlap or nest.
 */
#include "nav/NavWorkers.hpp"

#include <algorithm>

namespace engine {
namespace {

// Below this many items a loop is not worth waking the workers for.
constexpr int kMinParallelItems = 128;
// Chunks per worker: enough to even out agents that cost more than others.
constexpr int kChunksPerWorker = 8;
// Polls before a worker sleeps, or the caller waits, about fifty microseconds.
constexpr int kSpins = 2000;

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
  // hardware_concurrency may return 0 when the count is unknown; the clamp turns the resulting -1
  // into 1.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 1, kMaxWorkers);
}

void NavWorkers::TakeChunks(int worker) {
  for (;;) {
    const int begin = next_.fetch_add(chunk_, std::memory_order_relaxed);
    if (begin >= count_) return;
    job_(context_, begin, std::min(count_, begin + chunk_), worker);
  }
}

void NavWorkers::Run(int count, Job job, void* context) {
  if (count <= 0) return;
  if (threads_.empty() || count < kMinParallelItems) {
    job(context, 0, count, 0);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    job_ = job;
    context_ = context;
    count_ = count;
    // 1000 items on 4 workers give chunks of 1000 / 32 = 31.
    chunk_ = std::max(1, count / (workers() * kChunksPerWorker));
    next_.store(0, std::memory_order_relaxed);
    busy_.store(static_cast<int>(threads_.size()));
    // Comes last, because a spinning worker reads the job fields without the mutex as soon as it
    // sees the new value.
    generation_.fetch_add(1);
  }
  wake_.notify_all();
  TakeChunks(0);
  for (int spin = 0; spin < kSpins && busy_.load() != 0; ++spin) Relax();
  if (busy_.load() == 0) return;
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return busy_.load() == 0; });
}

void NavWorkers::Work(int worker) {
  long seen = 0;
  for (;;) {
    for (int spin = 0; spin < kSpins && generation_.load() == seen && !stopping_.load(); ++spin)
      Relax();
    if (generation_.load() == seen && !stopping_.load()) {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_.load() || generation_.load() != seen; });
    }
    if (stopping_.load()) return;
    seen = generation_.load();
    TakeChunks(worker);
    if (busy_.fetch_sub(1) == 1) {
      // Holding the mutex keeps the notify from falling between the caller's check of busy_ and
      // its sleep.
      std::lock_guard lock(mutex_);
      done_.notify_one();
    }
  }
}

}  // namespace engine
