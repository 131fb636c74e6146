#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// A small pool of worker threads, started once, that splits a loop over agents into chunks.
/// The calling thread takes chunks too (it is worker 0), so a pool of one worker runs the loop
/// on the caller alone. Which worker runs which chunk varies; callers make each item's result
/// depend on nothing but its inputs, so results never depend on the number of workers.
class NavWorkers {
public:
  static constexpr int kMaxWorkers = 4;

  /// `workers` counting the caller; at most kMaxWorkers, at least 1.
  explicit NavWorkers(int workers);
  ~NavWorkers();
  NavWorkers(const NavWorkers&) = delete;
  NavWorkers& operator=(const NavWorkers&) = delete;

  int workers() const { return static_cast<int>(threads_.size()) + 1; }
  /// One worker per core beyond the first, up to kMaxWorkers; one on a single-core machine.
  static int DefaultWorkers();

  /// Loops of fewer items than this run on the caller alone: handing chunks out costs a few
  /// microseconds and moves the items' memory between cores, more than a short loop takes.
  void SetMinItems(int items) { minItems_ = items; }

  /// Calls `body(begin, end, worker)` over [0, count) in chunks, and returns when all are done.
  template <typename Body>
  void For(int count, Body& body) {
    Run(count, [](void* b, int begin, int end, int worker) {
      (*static_cast<Body*>(b))(begin, end, worker);
    }, &body);
  }

private:
  using Job = void (*)(void*, int, int, int);
  void Run(int count, Job job, void* context);
  void Work(int worker);
  int ChunkFor(int count) const;
  void TakeChunks(int worker, std::uint64_t loop);
  void WaitForJob(std::uint64_t& seen);

  std::vector<std::thread> threads_;
  int minItems_ = 0;
  // A loop is one word: its number, how many items it has and the next item not yet taken. A
  // worker takes a chunk by moving the next item on, and only while the word still names the
  // loop it woke for, so a worker that wakes late finds its loop gone and takes nothing. The
  // caller waits for the chunks to be done, not for every worker to wake: a step's loops follow
  // each other within microseconds, and a sleeping thread takes longer than that to wake.
  std::atomic<std::uint64_t> state_{0};
  std::atomic<int> unfinished_{0};  // chunks of the current loop not yet done
  std::atomic<int> sleepers_{0};
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  // Read by a worker only after it has taken a chunk of the loop they belong to; the caller
  // writes the next loop's only once every chunk of this one is done.
  Job job_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine
