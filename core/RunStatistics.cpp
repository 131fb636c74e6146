/*
 * Keeps the run's counters in an engine module and adds to them without letting a sum overflow.
 */
#include "core/RunStatistics.hpp"

#include <limits>
#include "engine/core/EngineModule.hpp"

namespace menagerie {

RunStatistics& RunStatistics::Current() { return engine::Modules::Obtain<RunStatistics>(); }

void RunStatistics::Add(RunCounter counter, std::int64_t amount) {
  if (amount <= 0) return;
  // The enumerator's value is the array index, so the enum must stay contiguous from 0 and match
  // COUNTERS in length.
  std::int64_t& count = Current().counts_[Index(counter)];
  constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
  // Comparing against most - amount avoids computing an overflowing sum; amount is positive here,
  // so the subtraction cannot overflow.
  count = count > most - amount ? most : count + amount;
}

std::string_view RunStatistics::NameOf(RunCounter counter) {
  switch (counter) {
    case RunCounter::ZonesBought: return "zonesBought";
    case RunCounter::PensBought: return "pensBought";
    case RunCounter::AnimalsCaught: return "animalsCaught";
    case RunCounter::AnimalsSold: return "animalsSold";
    case RunCounter::CashCollected: return "cashCollected";
    case RunCounter::UpgradesBought: return "upgradesBought";
    case RunCounter::JeepRides: return "jeepRides";
    case RunCounter::CollectionAnimals: return "collectionAnimals";
  }
  // Reached only by a value outside the enumerators.
  return {};
}

}  // namespace menagerie
