/*
 * Tests the analytics audit on a small hand-written log and on the log of a real autoplay run.
 * GoodLog and GoodBounds agree with each other and must pass; each Breach then edits fresh copies
 * of them, and the report must start with the expected line and wording. The last test runs the
 * game as a child process and checks its log against the cash and level in its report.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ShippedScenePlay.hpp"
#include "core/DataManager.hpp"
#include "support/AnalyticsAudit.hpp"
#include "support/TempDir.hpp"

namespace {

using nlohmann::json;
using testing_support::AuditAnalyticsLog;
using testing_support::RunBounds;

// `cashAfter` is the balance once the event has happened, not the change. `amount` stays positive
// for a sink too, since `flow` carries the direction.
std::string Cash(const char* flow, int amount, const char* type, const char* id, int cashAfter) {
  return json{{"event", "resource"}, {"flow", flow},     {"amount", amount},   {"itemType", type},
              {"itemId", id},        {"cash", cashAfter}, {"gameSeconds", 1.0}, {"realSeconds", 1.0}}
      .dump();
}
std::string Bought(const char* zone, int price, bool pen = false) {
  return json{{"event", "zonePurchased"}, {"zone", zone}, {"price", price}, {"pen", pen}}.dump();
}
std::string LevelUp(int level, const char* zone) {
  return json{{"event", "keeperLevel"}, {"level", level}, {"zone", zone}}.dump();
}
// A `paid` of 0 makes the upgrade a rewarded one, which needs no payment line before it.
std::string Upgraded(const char* upgrade, int paid) {
  return json{{"event", "upgradeBought"}, {"upgrade", upgrade}, {"level", 1}, {"paid", paid}, {"rewarded", paid == 0}}
      .dump();
}

/// A run that keeps every rule: a sale, a pen paid in two ticks and bought (the keeper goes up a
/// level), a zone paid in part, a paid upgrade and a rewarded one.
std::vector<std::string> GoodLog() {
  // The balance starts at 40: 40 + 60 = 100, then 70 and 50 after the two FoxPen payments, 40
  // after Path and 15 after the upgrade. The FoxPen payments, 30 + 20, meet its price of 50
  // exactly, while Path is never bought, so a part payment alone is legal. Breaches address these
  // entries by index, which is the line number minus one; moving an entry shifts their edits and
  // expected reports.
  return {
      json{{"event", "level_start"}, {"level", 1}}.dump(),       // 1
      Cash("source", 60, "sale", "Seller", 100),                  // 2
      Cash("sink", 30, "zone", "FoxPen", 70),                     // 3
      Cash("sink", 20, "zone", "FoxPen", 50),                     // 4
      Bought("FoxPen", 50, true),                                 // 5
      LevelUp(1, "FoxPen"),                                       // 6
      Cash("sink", 10, "zone", "Path", 40),                       // 7
      Cash("sink", 25, "upgrade", "MaxCapacity", 15),             // 8
      Upgraded("MaxCapacity", 25),                                // 9
      Upgraded("MoveSpeed", 0),                                   // 10
  };
}
// In order: start cash, end cash, start level, end level. They match the balances and the single
// level rise in GoodLog.
RunBounds GoodBounds() { return {40, 15, 0, 1}; }

std::optional<std::string> Audit(const std::vector<std::string>& lines, const RunBounds& bounds) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  std::istringstream in(text);
  return AuditAnalyticsLog(in, bounds);
}

struct Breach {
  const char* name;
  std::function<void(std::vector<std::string>&, RunBounds&)> change;
  /// How the report must begin: the first offending line and what it says.
  const char* says;
};

class AnalyticsAuditBreach : public ::testing::TestWithParam<Breach> {};

}  // namespace

TEST(AnalyticsAudit, ARunThatKeepsTheRulesPasses) {
  const auto found = Audit(GoodLog(), GoodBounds());
  EXPECT_FALSE(found) << *found;
}

TEST_P(AnalyticsAuditBreach, IsNamedAtItsFirstLine) {
  std::vector<std::string> lines = GoodLog();
  RunBounds bounds = GoodBounds();
  // Works on this case's own copies, so no breach leaks into the next one.
  GetParam().change(lines, bounds);
  const auto found = Audit(lines, bounds);
  ASSERT_TRUE(found) << "the audit let it pass";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test and
  // the rest of the report may vary.
  EXPECT_EQ(found->rfind(GetParam().says, 0), 0u) << *found;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, AnalyticsAuditBreach,
    ::testing::Values(
        // The resource events add up to the cash change of the run.
        Breach{"CashChangedWithoutAnEvent",
               [](auto& l, auto&) { l[2] = Cash("sink", 30, "zone", "FoxPen", 60); }, "line 3: a sink of 30"},
        Breach{"RunEndsOnOtherCash", [](auto&, auto& b) { b.endCash = 20; }, "line 11: the resource events leave"},
        Breach{"StartsFromOtherCash", [](auto&, auto& b) { b.startCash = 45; }, "line 2: a source of 60"},
        Breach{"EventWithoutAmount",
               [](auto& l, auto&) { l[1] = json{{"event", "resource"}, {"flow", "source"}, {"cash", 100}}.dump(); },
               "line 2: a resource event without an amount"},
        Breach{"LineThatIsNoJson", [](auto& l, auto&) { l[0] = "{\"event\": \"lev"; }, "line 1: not a JSON object"},
        // The cash never goes below zero.
        Breach{"CashBelowZero",
               [](auto& l, auto& b) {
                 // Paying 50 out of 40 really gives -10, so the arithmetic of this line holds and
                 // only the sign is wrong. The balances after it no longer add up, but the report
                 // must name the earlier line.
                 l.insert(l.begin() + 1, Cash("sink", 50, "zone", "FoxPen", -10));
                 b.startCash = 40;
               },
               "line 2: the cash went below zero"},
        // No sink exceeds the price of what it bought.
        Breach{"ZonePaidBeyondItsPrice",
               [](auto& l, auto&) {
                 // The second payment grows from 20 to 30, so the balance is 70 - 30 = 40 and the
                 // pen has received 60 for a price of 50.
                 l[3] = Cash("sink", 30, "zone", "FoxPen", 40);
                 for (std::size_t i = 4; i < l.size(); ++i)
                   if (l[i].find("\"resource\"") != std::string::npos) {
                     // Later balances drop by the same 10, from 40 to 30 and from 15 to 5, so
                     // those lines still follow from the edited one.
                     json e = json::parse(l[i]);
                     e["cash"] = e["cash"].get<int>() - 10;
                     l[i] = e.dump();
                   }
               },
               "line 4: zone \"FoxPen\" has been paid 60, more than the price of 50"},
        Breach{"ZonePaidAfterItWasBought",
               [](auto& l, auto& b) {
                 l.insert(l.begin() + 6, Cash("sink", 5, "zone", "FoxPen", 45));
                 for (std::size_t i = 7; i < l.size(); ++i)
                   if (l[i].find("\"resource\"") != std::string::npos) {
                     json e = json::parse(l[i]);
                     e["cash"] = e["cash"].get<int>() - 5;
                     l[i] = e.dump();
                   }
                 // The last balance falls from 15 to 10, so the end cash follows and the late
                 // payment stays the only fault.
                 b.endCash = 10;
               },
               "line 7: a payment of 5 for zone \"FoxPen\", bought already at line 5"},
        Breach{"UpgradeBoughtForLessThanPaid", [](auto& l, auto&) { l[8] = Upgraded("MaxCapacity", 20); },
               "line 8: a payment of 25 for upgrade \"MaxCapacity\", which was bought for 20"},
        Breach{"UpgradePaidButNeverBought", [](auto& l, auto&) { l.erase(l.begin() + 8); },
               "line 8: a payment of 25 for upgrade \"MaxCapacity\" that was never bought"},
        Breach{"UpgradeBoughtWithoutPaying", [](auto& l, auto&) { l[9] = Upgraded("MoveSpeed", 80); },
               "line 10: upgrade \"MoveSpeed\" bought for 80 with no payment"},
        Breach{"SinkOfAKindWithNoPrice",
               [](auto& l, auto&) { l[7] = Cash("sink", 25, "donation", "Owl", 15); },
               "line 8: a sink of 25 for \"donation\" \"Owl\""},
        // The keeper's level rises only on a pen purchase.
        Breach{"LevelWithoutAPurchase", [](auto& l, auto&) { std::swap(l[4], l[5]); },
               "line 5: the keeper's level rose to 1 without the purchase"},
        Breach{"LevelOnAZoneThatIsNoPen", [](auto& l, auto&) { l[4] = Bought("FoxPen", 50, false); },
               "line 6: the keeper's level rose to 1 on zone \"FoxPen\", which unlocks no pen"},
        Breach{"TwoLevelsOnOnePurchase",
               [](auto& l, auto& b) {
                 l.insert(l.begin() + 6, LevelUp(2, "FoxPen"));
                 // Raised with the extra rise, so the end level cannot be what fails.
                 b.endLevel = 2;
               },
               "line 7: the keeper's level rose to 2 without the purchase"},
        Breach{"LevelSkipped", [](auto& l, auto& b) {
                 // The pen purchase before it is valid; only the jump past level 1 breaks the
                 // rule.
                 l[5] = LevelUp(2, "FoxPen");
                 b.endLevel = 2;
               },
               "line 6: the keeper's level went from 0 to 2"},
        Breach{"LevelRoseOutsideTheLog", [](auto&, auto& b) { b.endLevel = 2; },
               "line 11: the logged rises leave the keeper at level 1, but the run ended at level 2"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

/// The shipped game played by `menagerie --autoplay` from a fresh save.
class AutoplayAudit : public testing_support::ShippedScenePlay {};

}  // namespace

TEST_F(AutoplayAudit, FiveMinutesOfScriptedPlayKeepTheEconomyRules) {
#ifdef MENAGERIE_SANITIZED_BUILD
  GTEST_SKIP() << "minutes of play take too long under the sanitizers; the release suite plays them";
#endif
  testing_support::TempDir dir;
  const auto save = dir.Path() / "save";
  const auto report = dir.Path() / "report.json";
  // The fixed seed keeps the run's random choices the same between test runs. The paths are quoted
  // because std::system hands the line to a shell, and the game's own output is thrown away.
  const std::string command = std::string(MENAGERIE_BINARY) + " --headless --autoplay --seconds 300 --seed 20261224" +
                              " --data-dir '" + save.string() + "' --report '" + report.string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // The exit code has meaning only after a normal exit, so a process killed by a signal fails here
  // too. The message holds the command for running it by hand.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  std::ifstream reportFile(report);
  const json summary = json::parse(reportFile);
  // `at` throws on a missing key, so a report without the field fails the test instead of passing
  // unnoticed.
  EXPECT_EQ(summary.at("errors"), 0);
  EXPECT_GT(summary.at("cashCollected").get<int>(), 0) << "the run sold animals";

  RunBounds bounds;
  // A fresh save's cash and keeper level.
  bounds.startCash = menagerie::DataManager::DEFAULT_CURRENCY;
  bounds.startLevel = 0;
  // The end values come from the report rather than the log, which gives the audit a second
  // account to compare the events with.
  bounds.endCash = summary.at("cash").get<std::int64_t>();
  bounds.endLevel = summary.at("keeperLevel").get<int>();
  std::ifstream log(save / menagerie::AnalyticsManager::FILE_NAME);
  // Checked first so that a log that could not be opened is reported as such, not as an audit
  // result.
  ASSERT_TRUE(log) << "no analytics log in " << save;
  const auto found = AuditAnalyticsLog(log, bounds);
  EXPECT_FALSE(found) << *found;
}
