/*
 * Checks how the level list of the level-up popup is read from JSON. Each test writes a small
 * popup file into a temporary directory that serves as the resource root, then loads it as the
 * game would. A good list becomes a map keyed by level; a bad one yields no object and a single
 * error giving the file, the place and the expectation.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/data/Resources.hpp"
#include "game/ui/UiGameFixture.hpp"
#include "support/TempDir.hpp"
#include "ui/UILevelUpPopUp.hpp"

using namespace menagerie;

namespace {

/// A popup file whose level list is wrong in one way, and what the error must name.
struct BadListCase {
  const char* name;
  const char* list;
  const char* path;
  const char* expected;
};

// Serves both plain and parameterised tests; GetParam is valid in the TEST_P cases alone.
class LevelAnimalsFile : public ui_game_test::UiGameTest, public ::testing::WithParamInterface<BadListCase> {
protected:
  void SetUp() override {
    UiGameTest::SetUp();
    // Set after the base SetUp, so the name "PopUp" resolves to the file written by LoadPopUp.
    engine::Resources::SetRoot(dir.Path());
  }
  const engine::GameObject* LoadPopUp(const std::string& list) {
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the load reads it.
    std::ofstream(dir.Path() / "PopUp.json")
        << R"({"name": "PopUp", "components": [{"type": "UILevelUpPopUp", "DictionaryInfoUIAnimal": )" << list << "}]}";
    return engine::Resources::Load("PopUp");
  }
  testing_support::TempDir dir{"menagerie-level-animals"};
};

}  // namespace

TEST_F(LevelAnimalsFile, ReadsOneEntryPerLevel) {
  const auto* popup = LoadPopUp(R"([{"level": 2, "nameAnimal": "Fox", "sAnimal": "Fox"},
                                    {"level": -1, "nameAnimal": "Sloth", "sAnimal": "Sloth"}])");
  // The streamed message is evaluated only on failure, so front() is not called on an empty list
  // when the load succeeds.
  ASSERT_NE(popup, nullptr) << errors.front();
  const auto& animals = popup->GetComponent<UILevelUpPopUp>()->DictionaryInfoUIAnimal;
  ASSERT_EQ(animals.size(), 2u);
  EXPECT_EQ(animals.at(2).nameAnimal, "Fox");
  // A negative level is accepted as a key like any other.
  EXPECT_EQ(animals.at(-1).sAnimal, "Sloth");
}

TEST_P(LevelAnimalsFile, RefusesTheFileNamingWhereAndWhat) {
  EXPECT_EQ(LoadPopUp(GetParam().list), nullptr);
  // One mistake must give one message, not a chain of follow-up errors.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("PopUp.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().path), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().expected), std::string::npos) << errors[0];
}

// Places in the messages count entries from 0, so a level repeated in the second entry is reported
// at DictionaryInfoUIAnimal/1/level.
INSTANTIATE_TEST_SUITE_P(
    Lists, LevelAnimalsFile,
    ::testing::Values(
        BadListCase{"NotAList", R"({"2": "Fox"})", "DictionaryInfoUIAnimal", "an array"},
        BadListCase{"EntryNotAnObject", R"([3])", "DictionaryInfoUIAnimal/0", "nameAnimal"},
        BadListCase{"LevelMissing", R"([{"nameAnimal": "Fox"}])", "DictionaryInfoUIAnimal/0", "\"level\""},
        BadListCase{"LevelNotAnInteger", R"([{"level": 2.5}])", "level", "an integer"},
        BadListCase{"NameNotAString", R"([{"level": 2, "nameAnimal": 7}])", "nameAnimal", "a string"},
        BadListCase{"UnknownKey", R"([{"level": 2, "colour": "red"}])", "colour", "one of"},
        BadListCase{"LevelTwice", R"([{"level": 2}, {"level": 2}])", "DictionaryInfoUIAnimal/1/level", "a level not listed before"}),
    [](const auto& info) { return std::string(info.param.name); });
