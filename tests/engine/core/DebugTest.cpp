#include <gtest/gtest.h>

#include <cstdio>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.hpp"

namespace {

using engine::Debug;
using engine::LogLevel;

// Workers log too (atlases prepared while the window opens): every line reaches a listener
// whole, one at a time, however many threads write at once.
TEST(Debug, LinesFromSeveralThreadsReachListenersWholeAndOneAtATime) {
  constexpr int kThreads = 4, kLines = 2000;
  std::vector<std::string> heard;
  int inside = 0, overlapped = 0;
  const int token = Debug::AddListener([&](LogLevel, std::string_view line) {
    overlapped += ++inside > 1;
    heard.emplace_back(line);
    --inside;
  });
  Debug::SetEchoLevel(LogLevel::Error);  // info lines stay off stderr
  std::vector<std::thread> threads;
  std::latch start(kThreads);  // all at once, so lines do meet
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &start] {
      start.arrive_and_wait();
      for (int i = 0; i < kLines; ++i) Debug::Log(fmt::format("worker {} line {}", t, i));
    });
  for (std::thread& thread : threads) thread.join();
  Debug::RemoveListener(token);
  EXPECT_EQ(overlapped, 0);
  ASSERT_EQ(heard.size(), std::size_t{kThreads} * kLines);
  std::vector<int> next(kThreads, 0);
  for (const std::string& line : heard) {
    int t = -1, i = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "worker %d line %d", &t, &i), 2) << line;
    ASSERT_TRUE(t >= 0 && t < kThreads) << line;
    EXPECT_EQ(i, next[t]++) << "each worker's lines arrive in the order it wrote them";
  }
}

}  // namespace
