// The crowd's worker pool: every item of every loop is run exactly once, by a worker the pool
// has, whatever the loop's size, the number of workers and whether they were kept awake.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "nav/NavWorkers.hpp"

using engine::NavWorkers;

namespace {

struct PoolCase {
  int workers;
  bool roused;
};

std::string Name(const PoolCase& c) {
  return std::to_string(c.workers) + (c.roused ? " workers, kept awake" : " workers");
}

// Runs loops of many sizes one after the other, as a step runs its phases, and counts how often
// each item was run and by whom.
struct Tally {
  explicit Tally(int items) : runs(static_cast<std::size_t>(items)) {}
  std::vector<std::atomic<int>> runs;
  std::atomic<int> badWorker{0};
  std::atomic<int> offCaller{0};  // items run by a worker other than the caller
};

}  // namespace

TEST(NavWorkerPoolTest, EveryItemOfEveryLoopRunsOnceOnAWorkerOfThePool) {
  const std::vector<PoolCase> cases = {{1, false}, {2, false}, {3, true}, {4, false}, {4, true}};
  // Sizes round the smallest piece, uneven shares, and loops larger than the crowd's.
  const std::vector<int> sizes = {0, 1, 31, 32, 33, 100, 199, 200, 1001, 4099};
  constexpr int kRounds = 40;
  for (const PoolCase& c : cases) {
    SCOPED_TRACE(Name(c));
    NavWorkers pool(c.workers);
    ASSERT_EQ(pool.workers(), c.workers);
    for (const int size : sizes) {
      SCOPED_TRACE("loops of " + std::to_string(size));
      Tally tally(size);
      // The first items cost far more than the rest, so that shares end at different times and
      // workers done early take from the others.
      auto body = [&](int begin, int end, int worker) {
        if (worker < 0 || worker >= c.workers) tally.badWorker.fetch_add(1);
        if (worker != 0) tally.offCaller.fetch_add(end - begin);
        for (int i = begin; i < end; ++i) {
          volatile int spin = i < size / 8 ? 2000 : 10;
          while (spin > 0) spin = spin - 1;
          tally.runs[static_cast<std::size_t>(i)].fetch_add(1);
        }
      };
      if (c.roused) pool.Rouse();
      for (int round = 0; round < kRounds; ++round) pool.For(size, body);
      if (c.roused) pool.Rest();
      for (int i = 0; i < size; ++i)
        ASSERT_EQ(tally.runs[static_cast<std::size_t>(i)].load(), kRounds) << "item " << i;
      EXPECT_EQ(tally.badWorker.load(), 0);
      if (c.workers == 1) {
        EXPECT_EQ(tally.offCaller.load(), 0);
      }
    }
  }
}

TEST(NavWorkerPoolTest, StopsWhileItsWorkersAreKeptAwakeOrAsleep) {
  for (const bool roused : {false, true}) {
    auto pool = std::make_unique<NavWorkers>(NavWorkers::kMaxWorkers);
    std::atomic<int> runs{0};
    auto body = [&](int begin, int end, int) { runs.fetch_add(end - begin); };
    if (roused) pool->Rouse();
    pool->For(500, body);
    pool.reset();
    EXPECT_EQ(runs.load(), 500) << (roused ? "kept awake" : "left to sleep");
  }
}
