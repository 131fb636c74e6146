#include "nav/NavWorkers.hpp"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

// Pieces of fewer items share cache lines of what they write with their neighbours.
constexpr int kMinPiece = 16;
// A share's owner takes this part of what is left of it at a time, a worker done early this
// part: few takes for the owner, and pieces small enough at the end to even the shares out.
constexpr int kOwnDivisor = 2;
constexpr int kPieceDivisor = 4;
// Polls before a worker sleeps, or the waiting caller does, about fifty microseconds.
constexpr int kSpins = 2000;
// Between two runs of loops no longer apart than this (frames with little besides the crowd's
// steps), the workers keep watching, up to kGapWatch, instead of sleeping: waking three threads
// costs the caller some 25 microseconds, and they come up 40 to 80 later, most of the agents'
// preparation. Apart as far as a rendered frame, they sleep.
constexpr auto kShortGap = std::chrono::microseconds(500);
constexpr auto kGapWatch = std::chrono::microseconds(1000);
// Polls between two looks at the clock while a worker watches through a gap.
constexpr int kPollsPerClock = 64;

// A share's word: 24 bits of loop number (never 0), 20 of the share's end, 20 of its next item.
constexpr int kItemBits = 20;
constexpr std::uint64_t kItemMask = (std::uint64_t{1} << kItemBits) - 1;
constexpr std::uint32_t kLoopMask = (std::uint32_t{1} << 24) - 1;

std::uint32_t LoopOf(std::uint64_t word) {
  return static_cast<std::uint32_t>(word >> (2 * kItemBits));
}
int EndOf(std::uint64_t word) { return static_cast<int>((word >> kItemBits) & kItemMask); }
int NextOf(std::uint64_t word) { return static_cast<int>(word & kItemMask); }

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
  stopping_.store(true);
  signal_.fetch_add(1);
  signal_.notify_all();
  relay_.fetch_add(1);
  relay_.notify_all();
  for (std::thread& t : threads_) t.join();
}

int NavWorkers::DefaultWorkers() {
  // The count of cores is read from the system on every call, a few microseconds each, and the
  // crowd asks for it every step: read once.
  static const int workers =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, kMaxWorkers);
  return workers;
}

void NavWorkers::Signal() {
  // Sequentially consistent against a worker going to sleep: either it sees what changed, or
  // the caller sees it asleep and wakes it. Only the first worker: every thread woken costs
  // the waker several microseconds, and the first wakes the others.
  if (sleepers_.load() == 0) return;
  signal_.fetch_add(1);
  signal_.notify_one();
}

void NavWorkers::Relay() {
  if (relaySleepers_.load() == 0) return;
  relay_.fetch_add(1);
  relay_.notify_all();
}

void NavWorkers::Rouse() {
  if (threads_.empty()) return;
  spanGaps_.store(std::chrono::steady_clock::now() - restedAt_ < kShortGap,
                  std::memory_order_relaxed);
  awake_.store(true);
  Signal();
}

void NavWorkers::Rest() {
  restedAt_ = std::chrono::steady_clock::now();
  awake_.store(false, std::memory_order_relaxed);
}

void NavWorkers::Run(int count, Job job, void* context) {
  if (count <= 0) return;
  if (threads_.empty() || count < 2 * kMinPiece || count > static_cast<int>(kItemMask)) {
    job(context, 0, count, 0);
    return;
  }
  job_ = job;
  context_ = context;
  unfinished_.store(count, std::memory_order_relaxed);
  const std::uint32_t loop = loop_.load(std::memory_order_relaxed) % kLoopMask + 1;
  const int n = workers();
  for (int w = 0; w < n; ++w) {
    const auto begin = static_cast<std::uint64_t>(count * w / n);
    const auto end = static_cast<std::uint64_t>(count * (w + 1) / n);
    shares_[w].word.store((std::uint64_t{loop} << (2 * kItemBits)) | (end << kItemBits) | begin,
                          std::memory_order_release);
  }
  loop_.store(loop);
  Signal();
  TakeShares(0, loop);
  WaitForDone();
}

void NavWorkers::TakeShares(int worker, std::uint32_t loop) {
  // What the worker ran is counted off once, at the end: the count is the one line every
  // worker writes.
  const int n = workers();
  int done = 0;
  for (int k = 0; k < n; ++k) done += TakeFrom(shares_[(worker + k) % n], loop, worker, k == 0);
  if (done > 0) Finished(done);
}

int NavWorkers::TakeFrom(Share& share, std::uint32_t loop, int worker, bool own) {
  // The owner takes from the front, in pieces of half what is left, so that it runs its share
  // on few read-modify-writes of the word and in order; others take from the back, a quarter of
  // what is left at a time, where the owner gets to last.
  std::uint64_t word = share.word.load(std::memory_order_acquire);
  int done = 0;
  for (;;) {
    if (LoopOf(word) != loop) return done;
    const int next = NextOf(word);
    const int end = EndOf(word);
    if (next >= end) return done;
    const int piece = std::max(kMinPiece, (end - next) / (own ? kOwnDivisor : kPieceDivisor));
    const int begin = own ? next : std::max(next, end - piece);
    const int stop = own ? std::min(end, next + piece) : end;
    const std::uint64_t taken =
        own ? (word & ~kItemMask) | static_cast<std::uint64_t>(stop)
            : (word & ~(kItemMask << kItemBits)) | (static_cast<std::uint64_t>(begin) << kItemBits);
    if (!share.word.compare_exchange_weak(word, taken, std::memory_order_acq_rel,
                                          std::memory_order_acquire))
      continue;
    job_(context_, begin, stop, worker);
    done += stop - begin;
    word = share.word.load(std::memory_order_acquire);
  }
}

void NavWorkers::Finished(int items) {
  // The last items done wake the caller if it went to sleep waiting for them.
  if (unfinished_.fetch_sub(items) == items && callerAsleep_.load()) unfinished_.notify_one();
}

void NavWorkers::WaitForDone() {
  for (int spin = 0; spin < kSpins; ++spin) {
    if (unfinished_.load(std::memory_order_acquire) == 0) return;
    Relax();
  }
  callerAsleep_.store(true);
  for (int left = unfinished_.load(); left != 0; left = unfinished_.load()) unfinished_.wait(left);
  callerAsleep_.store(false, std::memory_order_relaxed);
}

std::uint32_t NavWorkers::WaitForLoop(int worker, std::uint32_t seen) {
  // The first worker sleeps on the caller's word, the others on the one it relays to.
  const bool first = worker == 1;
  std::atomic<std::uint32_t>& word = first ? signal_ : relay_;
  std::atomic<int>& sleepers = first ? sleepers_ : relaySleepers_;
  std::chrono::steady_clock::time_point watching{};
  for (int spin = 0;; ++spin) {
    if (stopping_.load(std::memory_order_relaxed)) return 0;
    const std::uint32_t loop = loop_.load(std::memory_order_acquire);
    const bool awake = awake_.load(std::memory_order_relaxed);
    if (first && (loop != seen || awake)) Relay();
    if (loop != seen) return loop;
    if (spin < kSpins || awake) {
      Relax();
      continue;
    }
    if (spanGaps_.load(std::memory_order_relaxed)) {
      const auto now = std::chrono::steady_clock::now();
      if (watching == std::chrono::steady_clock::time_point{}) watching = now;
      if (now - watching < kGapWatch) {
        for (int i = 0; i < kPollsPerClock; ++i) Relax();
        continue;
      }
    }
    sleepers.fetch_add(1);
    const std::uint32_t signal = word.load();
    if (loop_.load() == seen && !awake_.load() && !stopping_.load()) word.wait(signal);
    sleepers.fetch_sub(1);
    spin = 0;
    watching = {};
  }
}

void NavWorkers::Work(int worker) {
  std::uint32_t seen = 0;
  while ((seen = WaitForLoop(worker, seen)) != 0) TakeShares(worker, seen);
}

}  // namespace engine
