/*
 * Checks how a run report turns into JSON and how it reaches the disk. The tests share one filled
 * report: the first compares the JSON's keys and values with literals, the other two write the
 * report over an old file in a temporary folder, once with success and once with the temporary
 * file's path blocked. After a success the folder holds the new report alone; after a failure the
 * old text must still be there, and a single error line must name the target.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunReport.hpp"
#include "support/ErrorLog.hpp"
#include "support/TempDir.hpp"

using menagerie::RunCounter;
using menagerie::RunReport;

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

RunReport SomeRun() {
  RunReport r;
  r.gameSeconds = 12.5;
  r.frames = 750;
  r.scene = "Map2";
  r.cash = 1234;
  r.keeperLevel = 3;
  // Counter i holds 10 + i, so the slots differ and a swapped pair shows up: zonesBought, at index
  // 0, reads 10 and collectionAnimals, at index 7, reads 17.
  for (std::size_t i = 0; i < r.counters.size(); ++i) r.counters[i] = static_cast<std::int64_t>(10 + i);
  // Set after the loop, which would overwrite it.
  r.counters[static_cast<std::size_t>(RunCounter::CashCollected)] = 5'000'000'000;
  r.tutorialSteps = 4;
  r.scenesVisited = {"Loading", "Map2"};
  r.adsShown = 2;
  r.errors = 1;
  return r;
}

TEST(RunReportTest, FieldsComeInTheirOrderWithTheirValues) {
  const auto json = menagerie::ToJson(SomeRun());
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  const std::vector<std::string> expected = {
      "gameSeconds",   "frames",         "scene",         "cash",          "keeperLevel",
      "zonesBought",   "pensBought",     "animalsCaught", "animalsSold",   "cashCollected",
      "upgradesBought", "jeepRides",     "collectionAnimals", "tutorialSteps", "scenesVisited",
      "adsShown",      "errors"};
  EXPECT_EQ(keys, expected);
  EXPECT_DOUBLE_EQ(json["gameSeconds"].get<double>(), 12.5);
  EXPECT_EQ(json["frames"], 750);
  EXPECT_EQ(json["scene"], "Map2");
  EXPECT_EQ(json["cash"], 1234);
  EXPECT_EQ(json["keeperLevel"], 3);
  EXPECT_EQ(json["zonesBought"], 10);
  EXPECT_EQ(json["collectionAnimals"], 17);
  EXPECT_EQ(json["cashCollected"], 5'000'000'000) << "beyond 32 bits";
  EXPECT_EQ(json["tutorialSteps"], 4);
  EXPECT_EQ(json["scenesVisited"], (std::vector<std::string>{"Loading", "Map2"}));
  EXPECT_EQ(json["adsShown"], 2);
  EXPECT_EQ(json["errors"], 1);
}

TEST(RunReportTest, WriteReplacesAnOldReportWholeAndLeavesNothingBeside) {
  testing_support::TempDir dir;
  const auto file = dir.Path() / "run.json";
  // The unnamed stream closes at the end of the statement, so the old text is on disk before the
  // write begins.
  std::ofstream(file) << "old report";
  ASSERT_TRUE(menagerie::WriteRunReport(SomeRun(), file));
  // Plain json keeps its keys sorted, so this compares content and leaves the order of the fields
  // to the test above.
  EXPECT_EQ(nlohmann::json::parse(ReadAll(file)), nlohmann::json(menagerie::ToJson(SomeRun())));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary file left";
}

TEST(RunReportTest, AFailedWriteSaysWhyAndKeepsTheOldReport) {
  testing_support::TempDir dir;
  const auto file = dir.Path() / "run.json";
  std::ofstream(file) << "old report";
  // A folder where the temporary file would go makes the write fail even for root.
  std::filesystem::path blocker = file;
  // The blocker works only while this name matches the writer's temporary file: the target's path,
  // .part- and the process id.
  blocker += ".part-" + std::to_string(::getpid());
  std::filesystem::create_directory(blocker);
  testing_support::ErrorLog log;
  EXPECT_FALSE(menagerie::WriteRunReport(SomeRun(), file));
  // An ASSERT, since the next line reads lines[0].
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
  EXPECT_EQ(ReadAll(file), "old report");
}

}  // namespace
