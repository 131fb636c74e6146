/*
 * Plays the meadow by steering towards moving targets frame by frame, and checks that caught
 * animals follow the keeper and pass from the jeep to the keeper on getting out. Both tests put
 * the game into its playing state directly instead of pressing play. They walk or drive in bounded
 * loops, so a goal never reached ends in a failed check and not in a hang. The analytics log is
 * read at the end to confirm the catches and, in the jeep test, their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ShippedScenePlay.hpp"
#include "animals/AnimalAI.hpp"
#include "animals/AnimalComponents.hpp"
#include "animals/JeepCatcher.hpp"
#include "animals/PlayerCatch.hpp"
#include "core/Game.hpp"
#include "engine/app/Application.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "player/JeepController.hpp"
#include "player/Parking.hpp"
#include "player/Player.hpp"
#include "player/ZoneEnterJeep.hpp"
#include "publisher/AdsManager.hpp"
#include "publisher/AnalyticsManager.hpp"
#include "publisher/KLManager.hpp"
#include "ui/MenuGame.hpp"

using engine::Input;
using engine::Key;
using menagerie::AnimalAI;

namespace {

/// The shipped main scene, played with the keyboard's arrows of the joystick as a player would
/// steer: towards a wild animal, until the keeper's catch zone has it.
class KeeperCatchPlay : public testing_support::ShippedScenePlay {
protected:
  /// The wild animal of level 0 nearest the keeper.
  static AnimalAI* NearestWild(glm::vec3 from) {
    // Stays null when no uncaught animal of level 0 is found, so callers must check the result. On
    // equal distances the first one found wins.
    AnimalAI* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      for (AnimalAI* animal : root->GetComponentsInChildren<AnimalAI>()) {
        const float d = glm::distance(animal->transform().position(), from);
        if (!animal->isCatch && animal->level == 0 && d < bestDistance) {
          best = animal;
          bestDistance = d;
        }
      }
    return best;
  }
};

}  // namespace

// Follows one catch from the hunt to the walk back, with the animal still in the keeper's zone at
// the end.
TEST_F(KeeperCatchPlay, TheKeeperWalksToAnAnimalCatchesItAndItFollows) {
  ASSERT_TRUE(engine::SceneManager::LoadScene("Meadow")) << (errors.empty() ? "" : errors.front());
  for (int i = 0; i < 30; ++i) Frame();
  menagerie::Game& game = Only<menagerie::Game>();
  game.SetState(menagerie::Game::States::Playing);
  menagerie::Player& keeper = Only<menagerie::Player>();
  auto& zone = *keeper.GetComponentInChildren<menagerie::PlayerCatch>(true);
  auto& hud = Only<menagerie::MenuGame>();

  AnimalAI* caught = nullptr;
  for (int frame = 0; frame < 60 * 60 && !caught; ++frame) {
    const glm::vec3 at = keeper.transform().position();
    // Chosen again on each frame, because animals move and another may have become the nearest.
    AnimalAI* goal = NearestWild(at);
    ASSERT_NE(goal, nullptr) << "the spawners keep the park stocked";
    glm::vec3 to = goal->transform().position() - at;
    // Height is dropped, so a difference in ground level neither bends the steering nor counts
    // towards the distance left.
    to.y = 0.0f;
    // Within one unit the keys are let go, so the keeper waits beside the animal instead of
    // running back and forth over it.
    if (glm::length(to) > 1.0f) Steer(to);
    else ReleaseKeys();
    Frame();
    // An entry may be null, or be in the zone without being caught yet, so both are tested before
    // the animal counts.
    for (const auto& animal : zone.animals())
      if (animal && animal->isCatch) caught = animal.get();
  }
  ReleaseKeys();
  ASSERT_NE(caught, nullptr) << "a minute of walking catches an animal";
  EXPECT_TRUE(keeper.isInCatchZone) << "the wild areas switch the catch zone on";
  EXPECT_EQ(caught->target(), &keeper.transform());
  // With one animal held the display reads "1/3".
  EXPECT_EQ(hud.tCapacity->text, std::to_string(zone.count()) + "/3");

  // The keeper walks back to the paths; the animal keeps up.
  for (int frame = 0; frame < 60 * 8; ++frame) {
    Steer(glm::vec3(0.0f) - keeper.transform().position());
    Frame();
  }
  ReleaseKeys();
  // Two more seconds' worth of frames standing still give the animal time to close up before the
  // distance is measured.
  for (int frame = 0; frame < 60 * 2; ++frame) Frame();
  EXPECT_LE(glm::distance(caught->transform().position(), keeper.transform().position()), 3.0f);
  EXPECT_TRUE(zone.Contains(*caught));

  int catches = 0;
  std::ifstream in(menagerie::AnalyticsManager::File());
  for (std::string line; std::getline(in, line);)
    if (nlohmann::json::parse(line).value("event", "") == "catch") ++catches;
  EXPECT_GE(catches, 1);
  EXPECT_EQ(errors.size(), 0u) << (errors.empty() ? "" : errors.front());
}

TEST_F(KeeperCatchPlay, AtLevelThreeTheKeeperCatchesOnFootThenByJeepAndGetsOutWithEveryAnimal) {
  // Saved before the scene loads, so that the keeper starts at level 3.
  engine::PreferenceStore::Current().SetInt("PLAYER_LEVEL1", 3);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Meadow")) << (errors.empty() ? "" : errors.front());
  for (int i = 0; i < 30; ++i) Frame();
  Only<menagerie::Game>().SetState(menagerie::Game::States::Playing);
  menagerie::Player& keeper = Only<menagerie::Player>();
  auto& zone = *keeper.GetComponentInChildren<menagerie::PlayerCatch>(true);
  auto& hud = Only<menagerie::MenuGame>();
  // Counts only caught animals: a bag may also list empty entries and animals still being caught.
  auto caughtIn = [](const menagerie::CatcherBehaviour& bag) {
    int n = 0;
    for (const auto& a : bag.animals()) n += a && a->isCatch ? 1 : 0;
    return n;
  };
  // Steers `mover` (the keeper, or the jeep it drives) after the nearest wild animal until `bag`
  // holds `want` caught animals.
  auto hunt = [&](const engine::Transform& mover, const menagerie::CatcherBehaviour& bag, int want) {
    for (int frame = 0; frame < 60 * 60 && caughtIn(bag) < want; ++frame) {
      if (AnimalAI* goal = NearestWild(mover.position())) {
        glm::vec3 to = goal->transform().position() - mover.position();
        to.y = 0.0f;
        if (glm::length(to) > 1.0f) Steer(to);
        else ReleaseKeys();
      }
      Frame();
    }
    // Lets go after success and after timing out alike, so no held key carries over into the next
    // step.
    ReleaseKeys();
    return caughtIn(bag) >= want;
  };

  ASSERT_TRUE(hunt(keeper.transform(), zone, 1)) << "on foot";
  menagerie::JeepController& jeep = *keeper.jeepController;
  ASSERT_FALSE(jeep.isJeep4K);
  const auto* entry = jeep.parking->GetComponentInChildren<menagerie::ZoneEnterJeep>();
  ASSERT_NE(entry, nullptr);
  // Walks onto the entry zone and stops within half a unit of its centre; boarding happens while
  // the frames run, with no button pressed.
  for (int frame = 0; frame < 60 * 30 && !jeep.playerIsInJeep; ++frame) {
    glm::vec3 to = entry->transform().position() - keeper.transform().position();
    to.y = 0.0f;
    if (glm::length(to) > 0.5f) Steer(to);
    else ReleaseKeys();
    Frame();
  }
  ReleaseKeys();
  ASSERT_TRUE(jeep.playerIsInJeep) << "boarded from the entry zone";
  auto& jeepBag = *jeep.GetComponentInChildren<menagerie::JeepCatcher>(true);
  // From here the jeep is what moves, so distances are measured from its transform and catches are
  // counted in its own bag.
  ASSERT_TRUE(hunt(jeep.transform(), jeepBag, 1)) << "with the jeep's zone";

  const glm::vec3 home = jeep.parking->transform().position();
  // The jeep button showing is the sign that the jeep has arrived, so the drive home ends on it
  // and not on a distance.
  for (int frame = 0; frame < 60 * 30 && !hud.gButtonJeep->activeSelf(); ++frame) {
    glm::vec3 to = home - jeep.transform().position();
    to.y = 0.0f;
    if (glm::length(to) > 0.5f) Steer(to);
    else ReleaseKeys();
    Frame();
  }
  ReleaseKeys();
  ASSERT_TRUE(hud.gButtonJeep->activeSelf()) << "back in the parking area";
  // The jeep may catch more on its way home: what counts is what it holds when left.
  const int onFoot = caughtIn(zone);
  // Both counts must be taken before the tap, since getting out empties the jeep's bag. With 1 on
  // foot and 2 by jeep, the keeper must end with 3 and the jeep with 0.
  const int byJeep = caughtIn(jeepBag);
  Tap(*hud.gButtonJeep->GetComponent<engine::Button>());
  Frames(1.0f);
  EXPECT_FALSE(jeep.playerIsInJeep);
  EXPECT_EQ(caughtIn(zone), onFoot + byJeep) << "the jeep's animals went over to the keeper";
  EXPECT_EQ(caughtIn(jeepBag), 0);
  // The animals taken over from the jeep must now follow the keeper, just like those caught on
  // foot.
  for (const auto& animal : zone.animals()) {
    if (animal && animal->isCatch) {
      EXPECT_EQ(animal->target(), &keeper.transform());
    }
  }

  // Keeps only these three event names, in the order they were logged, so other events cannot
  // disturb the checks below.
  std::vector<std::string> order;
  std::ifstream in(menagerie::AnalyticsManager::File());
  for (std::string line; std::getline(in, line);) {
    const std::string name = nlohmann::json::parse(line).value("event", "");
    if (name == "catch" || name == "jeepEnter" || name == "jeepExit") order.push_back(name);
  }
  // The shortest valid story has four entries: catch, jeepEnter, catch, jeepExit.
  ASSERT_GE(order.size(), 4u);
  const auto enter = std::find(order.begin(), order.end(), "jeepEnter");
  const auto exit = std::find(order.begin(), order.end(), "jeepExit");
  ASSERT_NE(enter, order.end());
  ASSERT_NE(exit, order.end());
  EXPECT_EQ(order.front(), "catch") << "caught on foot first";
  // `find` returns the end of its range, here `exit`, when no catch lies between the two, so any
  // other result proves one.
  EXPECT_NE(std::find(enter, exit, "catch"), exit) << "then caught by jeep, between boarding and leaving";
  EXPECT_EQ(errors.size(), 0u) << (errors.empty() ? "" : errors.front());
}
