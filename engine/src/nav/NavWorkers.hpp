#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace engine {

/// A small pool of worker threads, started once, that splits a loop over agents among them.
/// Each worker has the same share of every loop, [w * count / workers, (w + 1) * count / workers),
/// so from one loop and one step to the next an agent's memory stays in the cache of the core
/// that last worked on it; a worker that is done early takes from the end of what another has
/// not yet begun.
/// The calling thread is worker 0, so a pool of one worker runs the loop on the caller alone.
/// Callers make each item's result depend on nothing but its inputs, so results never depend on
/// the number of workers or on who ran what.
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

  /// Wakes the workers ahead of a run of loops and keeps them watching for the next one until
  /// Rest(): a sleeping thread takes longer to wake than a step's first loop would wait for it.
  /// Where runs follow each other closely, they watch through the gaps too.
  void Rouse();
  void Rest();

  /// Calls `body(begin, end, worker)` over [0, count) in pieces, and returns when all are done.
  /// Loops too short to split into pieces of a few cache lines run on the caller alone.
  template <typename Body>
  void For(int count, Body& body) {
    Run(count, [](void* b, int begin, int end, int worker) {
      (*static_cast<Body*>(b))(begin, end, worker);
    }, &body);
  }

private:
  using Job = void (*)(void*, int, int, int);
  // One worker's share of the current loop, alone on its cache line. Its word holds the loop's
  // number and the range of items not yet taken, [next, end) (its owner takes from the
  // front, others from the back), so that a worker that wakes late finds its loop gone and
  // takes nothing of the next.
  struct alignas(64) Share {
    std::atomic<std::uint64_t> word{0};
  };

  void Run(int count, Job job, void* context);
  void Work(int worker);
  // Runs what is left of the loop, the worker's own share first.
  void TakeShares(int worker, std::uint32_t loop);
  // Runs pieces of the share while it has any, from the front if it is the worker's `own`;
  // returns the items it ran.
  int TakeFrom(Share& share, std::uint32_t loop, int worker, bool own);
  void Finished(int items);
  void WaitForDone();
  // The number of the next loop once it is posted, 0 when the pool is stopping.
  std::uint32_t WaitForLoop(int worker, std::uint32_t seen);
  // Wakes the first worker if it sleeps; it wakes the others (Relay) whenever it finds a loop
  // posted or the pool roused.
  void Signal();
  void Relay();

  std::vector<std::thread> threads_;
  Share shares_[kMaxWorkers];
  alignas(64) std::atomic<std::uint32_t> loop_{0};  // the number of the last loop posted
  std::atomic<std::uint32_t> signal_{0};  // moved on to wake the first worker
  std::atomic<int> sleepers_{0};
  std::atomic<std::uint32_t> relay_{0};  // and by it to wake the others
  std::atomic<int> relaySleepers_{0};
  std::atomic<bool> awake_{false};
  // The caller's last Rest, and whether the gap from it to the next Rouse was short: the workers
  // then watch through the next gap as well.
  std::chrono::steady_clock::time_point restedAt_{};
  std::atomic<bool> spanGaps_{false};
  std::atomic<bool> stopping_{false};
  alignas(64) std::atomic<int> unfinished_{0};  // items of the current loop not yet done
  std::atomic<bool> callerAsleep_{false};
  // Read by a worker only after it has taken items of the loop they belong to; the caller
  // writes the next loop's only once every item of this one is done.
  Job job_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine
