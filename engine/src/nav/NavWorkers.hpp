#pragma once
#include <atomic>
#include <condition_variable>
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
  void TakeChunks(int worker);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  // A step's loops follow each other within microseconds: between them workers spin a little
  // before they sleep, and the caller spins before it waits, so a loop does not pay a thread
  // wake-up.
  std::atomic<long> generation_{0};
  std::atomic<bool> stopping_{false};
  std::atomic<int> busy_{0};  // threads still working on the current job
  Job job_ = nullptr;
  void* context_ = nullptr;
  int count_ = 0;
  int chunk_ = 1;
  std::atomic<int> next_{0};
};

}  // namespace engine
