#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/EngineModule.hpp"
#include "engine/core/EngineModule.hpp"

namespace menagerie {

/// What a run has done so far, counted by the game pieces where it happens (one call each) and
/// summed up in the program's report.
enum class RunCounter {
  ZonesBought,
  PensBought,
  AnimalsCaught,
  AnimalsSold,
  /// Cash taken off piles and the ground, in currency units.
  CashCollected,
  UpgradesBought,
  JeepRides,
  CollectionAnimals,
};

/// The run's counters. They start at 0 with the run and go when Application::Reset tears the
/// engine down, so every test starts from zero too. Main thread only.
class RunStatistics : public engine::EngineModule {
public:
  /// Every counter, in the report's order.
  static constexpr std::array<RunCounter, 8> COUNTERS = {
      RunCounter::ZonesBought,   RunCounter::PensBought,     RunCounter::AnimalsCaught,
      RunCounter::AnimalsSold,   RunCounter::CashCollected,  RunCounter::UpgradesBought,
      RunCounter::JeepRides,     RunCounter::CollectionAnimals};

  /// The run's counters, made on first use.
  static RunStatistics& Current();
  /// Adds `amount` to `counter` of the current run; a negative amount is ignored and the sum
  /// stops at the 64-bit limit.
  static void Add(RunCounter counter, std::int64_t amount = 1);

  std::int64_t Get(RunCounter counter) const { return counts_[Index(counter)]; }
  /// The counter's name in the report ("animalsCaught", ...).
  static std::string_view NameOf(RunCounter counter);

  engine::ModuleOrder order() const override { return engine::ModuleOrder::Passive; }

private:
  static std::size_t Index(RunCounter counter) { return static_cast<std::size_t>(counter); }

  std::array<std::int64_t, COUNTERS.size()> counts_{};
};

}  // namespace menagerie
