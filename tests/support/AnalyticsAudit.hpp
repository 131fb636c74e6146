#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <string>

namespace testing_support {

/// What one run's analytics log is audited against: the save as the run found and left it.
struct RunBounds {
  std::int64_t startCash = 0;
  std::int64_t endCash = 0;
  int startLevel = 0;
  int endLevel = 0;
};

/// Audits the analytics log of one run (JSON lines, as AnalyticsManager writes them) against the
/// rules of the game's economy:
///  - the resource events add up: each one's cash is the cash before it moved by its amount,
///    from startCash on, and the last one leaves endCash;
///  - the cash never goes below zero;
///  - no sink exceeds the price of what it bought: a zone's payments since it was last bought
///    add up to no more than the price its next purchase names and stop once it is bought; an
///    upgrade's payment is followed by that upgrade's purchase, paid at least as much; a sink of
///    any other kind has no price to hold it to and fails;
///  - the keeper's level rises only on a pen purchase: each rise follows the purchase of a pen
///    zone of the same id (its purchase event says "pen"), one level up, from startLevel, and ends on endLevel.
/// Nothing when the log passes, else "line N: what was wrong" for the first offending line
/// (lines count from 1; a fault found at the end names the line after the last).
std::optional<std::string> AuditAnalyticsLog(std::istream& log, const RunBounds& bounds);

}  // namespace testing_support
