/*
 * Tests the tutorial guide, a dashed line from the keeper to the current objective. Guides are
 * mostly built in code with evenly spaced points, moved on with TryNextPoint, and judged by their
 * index, the line's ends and visibility, and the six tutorial steps in the save data. Frames
 * matter because the line's ends are updated by stepping, so tests step before reading them.
 * Further cases cover bad authoring, the shipped prefab, and rebuilding the guide from stored
 * steps when the game starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.hpp"
#include "engine/render/DashedLineRenderer.hpp"
#include "world/ObjectivesManager.hpp"
#include "game/world/WorldFixture.hpp"

using namespace menagerie;
using engine::Application;
using engine::GameObject;

namespace {

constexpr glm::vec3 kKeeperAt{1.0f, 0.0f, 2.0f};

class ObjectivesTest : public world_test::WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    data = &MakeDataManager();
    keeper = &MakeKeeper(kKeeperAt);
  }

  /// A guide in code with `count` objectives one metre apart along x, from x = 10.
  ObjectivesManager& MakeGuide(int count, float speedDash = 1.0f) {
    auto& root = GameObject::Create("Guide");
    // Keeps the guide asleep until its line, speed and points are set, so it never starts with a
    // partly filled list.
    root.SetActive(false);
    auto& guide = root.AddComponent<ObjectivesManager>();
    guide.line = &GameObject::Create("Line", &root.transform()).AddComponent<engine::DashedLineRenderer>();
    guide.speedDash = speedDash;
    for (int i = 0; i < count; ++i) {
      auto& point = GameObject::Create("Objective" + std::to_string(i), &root.transform());
      point.transform().SetPosition({10.0f + static_cast<float>(i), 0.0f, 0.0f});
      guide.objectivesList.emplace_back(&point.transform());
    }
    root.SetActive(true);
    return guide;
  }

  // Gathers the steps in order so that one comparison against six equal values shows whether all
  // or none were stored.
  std::vector<bool> StoredSteps() const {
    return {data->GetTutoStepOne(),  data->GetTutoStepTwo(),  data->GetTutoStepThree(),
            data->GetTutoStepFour(), data->GetTutoStepFive(), data->GetTutoStepSix()};
  }

  DataManager* data = nullptr;
  world_test::StandInKeeper* keeper = nullptr;
};

// With n objectives and k calls, the expected index is the smaller of k and n - 1, and the
// tutorial completes once k reaches n. Six objectives and five calls give index 5 with the line
// still shown; the sixth call keeps index 5 and completes.
struct AdvanceCase {
  const char* name;
  int objectives;
  int calls;
  int expectedIndex;
  bool completes;
};

class GuideAdvanceTest : public ObjectivesTest, public ::testing::WithParamInterface<AdvanceCase> {};

}  // namespace

TEST_P(GuideAdvanceTest, EachCallMovesOnUntilTheLastCompletesTheTutorial) {
  const AdvanceCase& c = GetParam();
  ObjectivesManager& guide = MakeGuide(c.objectives);
  Application::Step(kFrame);
  for (int i = 0; i < c.calls; ++i) guide.TryNextPoint();
  // A frame is needed after the calls so that the line's end catches up with the new index.
  Application::Step(kFrame);
  EXPECT_EQ(guide.currentObjectifIndex, c.expectedIndex);
  EXPECT_EQ(guide.line->enabled(), !c.completes);
  EXPECT_EQ(StoredSteps(), std::vector<bool>(6, c.completes));
  EXPECT_EQ(guide.line->end, guide.objectivesList[static_cast<std::size_t>(c.expectedIndex)]->position());
}

// The last row shows that completion depends on the guide's own length, not on the six stored
// steps: three calls on three objectives end at index 2 and still store all six.
INSTANTIATE_TEST_SUITE_P(
    Calls, GuideAdvanceTest,
    ::testing::Values(AdvanceCase{"FirstObjectiveAtStart", 6, 0, 0, false},
                      AdvanceCase{"OnePerEventWhateverItsStep", 6, 2, 2, false},
                      AdvanceCase{"LastObjectiveStillShown", 6, 5, 5, false},
                      AdvanceCase{"SixthCallOfSixCompletes", 6, 6, 5, true},
                      AdvanceCase{"CallsAfterTheEndStayAtTheLast", 6, 9, 5, true},
                      AdvanceCase{"SingleObjectiveCompletesAtOnce", 1, 1, 0, true},
                      AdvanceCase{"FewerThanSixObjectivesStillStoreAllSteps", 3, 3, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectivesTest, LineRunsFromTheKeeperToTheCurrentObjectiveEvenWhenHidden) {
  ObjectivesManager& guide = MakeGuide(2);
  Application::Step(kFrame);
  EXPECT_EQ(guide.line->start, kKeeperAt);
  EXPECT_EQ(guide.line->end, glm::vec3(10.0f, 0.0f, 0.0f));

  // Two calls on two objectives complete the guide and hide the line. Its ends must nevertheless
  // keep following the keeper and the last objective, which stands at x = 11.
  guide.TryNextPoint();
  guide.TryNextPoint();
  keeper->transform().SetPosition({-3.0f, 0.0f, 4.0f});
  Application::Step(kFrame);
  EXPECT_FALSE(guide.line->enabled());
  EXPECT_EQ(guide.line->start, glm::vec3(-3.0f, 0.0f, 4.0f));
  EXPECT_EQ(guide.line->end, glm::vec3(11.0f, 0.0f, 0.0f));
}

// Here speedDash is the number of seconds one pattern takes, not a speed. With 2 s per pattern,
// 0.5 s gives a quarter, 2.5 s is 1.25 patterns and so a quarter again, and 7 s is 3.5 patterns
// and so a half.
TEST_F(ObjectivesTest, DashesMarchOnePatternPerSpeedDashAndStartOver) {
  ObjectivesManager& guide = MakeGuide(1, 2.0f);
  engine::DashedLineRenderer& line = *guide.line;
  const float period = line.dashLength + line.gapLength;
  struct Sample { float at; float fraction; };
  float elapsed = 0.0f;
  for (Sample s : {Sample{0.5f, 0.25f}, Sample{1.5f, 0.75f}, Sample{2.5f, 0.25f}, Sample{7.0f, 0.5f}}) {
    // The sample times count from the start, so only the time since the previous sample is
    // advanced.
    Application::Advance(s.at - elapsed, kFrame);
    elapsed = s.at;
    EXPECT_NEAR(line.dashOffset, s.fraction * period, 0.02f) << "at " << s.at << " s";
  }
}

// Ties the prefab to the order of the tutorial: reordering or renaming its first or last point
// breaks this test.
TEST_F(ObjectivesTest, AuthoredGuidePointsAtItsSixObjectivesInOrder) {
  auto* guide = Spawn("World/ObjectiveGuide").GetComponent<ObjectivesManager>();
  ASSERT_NE(guide, nullptr);
  ASSERT_EQ(guide->objectivesList.size(), 6u);
  ASSERT_TRUE(guide->line);
  Application::Step(kFrame);
  EXPECT_EQ(guide->objectivesList[0]->gameObject().name(), "FirstPaymentZone");
  EXPECT_EQ(guide->objectivesList[5]->gameObject().name(), "UpgradeDesk");
  EXPECT_EQ(guide->line->end, guide->objectivesList[0]->position());
  EXPECT_TRUE(errors.empty());
}

TEST_F(ObjectivesTest, EmptyObjectivesListIsReportedOnceAndHidesTheLine) {
  ObjectivesManager& guide = MakeGuide(0);
  Application::Advance(0.5f, kFrame);
  // Half a second covers many frames, so a single error means that the report is not repeated each
  // frame. It has to name both the field and the object so that an author can find it.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("objectivesList"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Guide"), std::string::npos) << errors[0];
  EXPECT_FALSE(guide.line->enabled());

  // With no objectives, the first call already counts as the end: all six steps are stored, the
  // index stays 0 and no further error appears.
  guide.TryNextPoint();
  Application::Advance(0.1f, kFrame);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(guide.currentObjectifIndex, 0);
  EXPECT_EQ(StoredSteps(), std::vector<bool>(6, true));
}

// An empty mentions means that the case only has to survive its frames and a TryNextPoint call,
// with no demand on the errors. The other two must report exactly once and name the field at
// fault.
TEST_F(ObjectivesTest, BadAuthoringIsReportedAndNeverCrashesTheFrame) {
  struct Case { const char* name; float speedDash; int index; bool dropLine; const char* mentions; };
  for (const Case& c : {Case{"ZeroSpeedDash", 0.0f, 0, false, "speedDash"},
                        Case{"NegativeIndex", 1.0f, -1, false, ""},
                        Case{"IndexPastTheEnd", 1.0f, 7, false, ""},
                        Case{"NoLine", 1.0f, 0, true, "line"}}) {
    SCOPED_TRACE(c.name);
    errors.clear();
    ObjectivesManager& guide = MakeGuide(2, c.speedDash);
    // Set before the first frame, so the very first update already meets the index that is out of
    // range.
    guide.currentObjectifIndex = c.index;
    if (c.dropLine) engine::DestroyImmediate(guide.line->gameObject());
    Application::Advance(0.2f, kFrame);
    guide.TryNextPoint();
    Application::Advance(0.1f, kFrame);
    if (*c.mentions) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << errors[0];
    }
    // Without this, the guide would keep running and could add its errors to the next case's
    // count.
    engine::DestroyImmediate(guide.gameObject());
  }
}

namespace {

// The index is the number of steps done in a row from the first, so a later step after a gap is
// ignored: one and three without two gives 1. Once steps one to five are all stored, the line is
// hidden and the index stays 0, even though step six is not.
struct ReplayCase {
  const char* name;
  bool steps[6];
  int expectedIndex;
  bool lineShown;
};

class GuideReplayTest : public ObjectivesTest, public ::testing::WithParamInterface<ReplayCase> {};

}  // namespace

// The steps are stored and the guide is handed to the game before the first frame, since the game
// reads both when it starts.
TEST_P(GuideReplayTest, StartOfTheGameRebuildsTheGuideFromStoredSteps) {
  const ReplayCase& c = GetParam();
  data->SetTutoStepOne(c.steps[0]);
  data->SetTutoStepTwo(c.steps[1]);
  data->SetTutoStepThree(c.steps[2]);
  data->SetTutoStepFour(c.steps[3]);
  data->SetTutoStepFive(c.steps[4]);
  data->SetTutoStepSix(c.steps[5]);
  ObjectivesManager& guide = MakeGuide(6);
  Game& game = MakeGame();
  game.objectivesManager = &guide;
  Application::Step(kFrame);
  EXPECT_EQ(guide.currentObjectifIndex, c.expectedIndex);
  EXPECT_EQ(guide.line->enabled(), c.lineShown);
  // The line's end is read one frame later, so the check does not depend on whether the guide or
  // the game ran first in the starting frame.
  Application::Step(kFrame);
  EXPECT_EQ(guide.line->end, guide.objectivesList[static_cast<std::size_t>(c.expectedIndex)]->position());
}

INSTANTIATE_TEST_SUITE_P(
    Stored, GuideReplayTest,
    ::testing::Values(ReplayCase{"FreshSave", {false, false, false, false, false, false}, 0, true},
                      ReplayCase{"OneAndThreeButNotTwoPointAtTheSecond", {true, false, true, false, false, false}, 1, true},
                      ReplayCase{"OneTwoAndFour", {true, true, false, true, false, false}, 2, true},
                      ReplayCase{"OneToFiveHidesTheLine", {true, true, true, true, true, false}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });
