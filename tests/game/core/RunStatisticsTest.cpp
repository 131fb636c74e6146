/*
 * Checks the counters kept for one run of the program: they start at zero, add up separately and
 * are cleared by an engine reset. The counters are reached through static calls, so the tests
 * share them and depend on the fixture to start from a clean state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/RunStatistics.hpp"
#include "support/EngineFixture.hpp"

using menagerie::RunCounter;
using menagerie::RunStatistics;

namespace {

class RunStatisticsTest : public testing_support::EngineTest {};

TEST_F(RunStatisticsTest, EachCounterCountsOnlyWhatIsAddedToIt) {
  for (RunCounter counter : RunStatistics::COUNTERS) EXPECT_EQ(RunStatistics::Current().Get(counter), 0);
  std::int64_t amount = 1;
  for (RunCounter counter : RunStatistics::COUNTERS) {
    RunStatistics::Add(counter, amount);
    // The call without an amount adds one. The first counter therefore ends at 1 + 1 = 2 and the
    // second at 2 + 1 = 3, so a mixed-up pair would show.
    RunStatistics::Add(counter);
    ++amount;
  }
  amount = 1;
  for (RunCounter counter : RunStatistics::COUNTERS)
    EXPECT_EQ(RunStatistics::Current().Get(counter), ++amount) << RunStatistics::NameOf(counter);
}

TEST_F(RunStatisticsTest, NegativeAmountsAreIgnoredAndSumsStopAtTheLimit) {
  RunStatistics::Add(RunCounter::CashCollected, 5);
  RunStatistics::Add(RunCounter::CashCollected, -3);
  RunStatistics::Add(RunCounter::CashCollected, 0);
  EXPECT_EQ(RunStatistics::Current().Get(RunCounter::CashCollected), 5);

  constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
  // The counter already holds 5, so adding the largest value would overflow; the sum has to stop
  // there and stay there on the second call.
  RunStatistics::Add(RunCounter::CashCollected, most);
  RunStatistics::Add(RunCounter::CashCollected, most);
  EXPECT_EQ(RunStatistics::Current().Get(RunCounter::CashCollected), most);
}

TEST_F(RunStatisticsTest, AnEngineResetStartsTheCountAgain) {
  RunStatistics::Add(RunCounter::AnimalsCaught, 4);
  engine::Application::Reset();
  EXPECT_EQ(RunStatistics::Current().Get(RunCounter::AnimalsCaught), 0);
}

}  // namespace
