/*
 * Checks the keeper's level, saved upgrades and level-up effect without the rest of the map scene.
 * Each test decides whether a save store exists and creates it before the keeper. Levels go
 * through the keeper into the store and out to listeners, whose calls are collected in shown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/DataManager.hpp"
#include "engine/app/Application.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "game/GameFixture.hpp"
#include "player/Player.hpp"
#include "player/PlayerComponents.hpp"

using namespace menagerie;
using engine::GameObject;

namespace {

class PlayerTest : public testing_support::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    RegisterPlayerComponents();
  }

  // The save store and the keeper as roots of the scene, the way a map scene holds them.
  void CreateSaveStore() { data = &GameObject::Create("DataManager").AddComponent<DataManager>(); }
  Player& CreateKeeper() {
    Player& keeper = GameObject::Create("Keeper").AddComponent<Player>();
    // Attached before the first step, so the level announced at start is recorded too.
    keeper.onLevelChanged.AddListener([this](int level) { shown.push_back(level); });
    return keeper;
  }

  DataManager* data = nullptr;
  // What a HUD listening to the keeper would have been told.
  std::vector<int> shown;
};

TEST_F(PlayerTest, FreshInstallationStartsAtLevelZeroAndShowsIt) {
  CreateSaveStore();
  Player& keeper = CreateKeeper();
  EXPECT_EQ(keeper.level(), 0);
  // Start runs within this first frame; until then nothing has been shown.
  engine::Application::Step(1.0f / 60.0f);
  EXPECT_EQ(shown, std::vector<int>{0}) << "start shows the stored level";
}

TEST_F(PlayerTest, SettingTheLevelStoresItAtOnceAndTellsListeners) {
  CreateSaveStore();
  Player& keeper = CreateKeeper();
  keeper.SetLevel(3);
  keeper.SetLevel(3);
  EXPECT_EQ(keeper.level(), 3);
  // The default of -1 tells a missing entry from a stored one. No step has run, so the write
  // happened inside SetLevel.
  EXPECT_EQ(engine::PreferenceStore::Current().GetInt("PLAYER_LEVEL1", -1), 3);
  EXPECT_EQ(shown, (std::vector<int>{3, 3})) << "every write is shown, also an unchanged one";
}

TEST_F(PlayerTest, StartShowsTheLevelSavedByAnEarlierRun) {
  CreateSaveStore();
  // Saved before the keeper exists, as an earlier run would have left it.
  data->SetPlayerLevel(5);
  CreateKeeper();
  engine::Application::Step(1.0f / 60.0f);
  EXPECT_EQ(shown, std::vector<int>{5});
  EXPECT_EQ(data->GetPlayerLevel(), 5);
}

TEST_F(PlayerTest, WithoutASaveStoreTheLevelReadsZeroAndIsStillShown) {
  Player& keeper = CreateKeeper();
  keeper.SetLevel(2);
  // With no store the 2 is kept nowhere, so reading gives 0, while listeners still get the value
  // that was passed.
  EXPECT_EQ(keeper.level(), 0);
  EXPECT_EQ(shown, std::vector<int>{2});
}

TEST_F(PlayerTest, KeeperFillsThePlayerSlotAndKeepsTheSavedUpgrades) {
  CreateSaveStore();
  data->SetMaxCapacity(7);
  data->SetCatchRadiusVehicle(4.5f);
  data->SetMoveSpeed(1.5f);
  Player& keeper = CreateKeeper();
  ASSERT_EQ(KLBehaviour::PLAYER.As<Player>(), &keeper);

  // Hands the stored values to whoever fills the player slot. Keeper and vehicle upgrades arrive
  // in separate groups.
  data->LoadAllUpgrades();
  EXPECT_EQ(keeper.savedUpgrades().keeper.maximumCapacity, 7);
  EXPECT_FLOAT_EQ(keeper.savedUpgrades().keeper.addedMoveSpeedInCatchZone, 1.5f);
  EXPECT_FLOAT_EQ(keeper.savedUpgrades().vehicle.catchRadius, 4.5f);
}

TEST_F(PlayerTest, LevelUpPlacesACopyOfTheEffectAtTheKeeperFacingUp) {
  Player& keeper = CreateKeeper();
  keeper.LevelUp();  // no effect authored: nothing to place
  keeper.transform().SetPosition({2.0f, 0.0f, 3.0f});
  keeper.vfxLevelUp = GameObject::Create("Sparkle");
  keeper.LevelUp();
  // Instances carry the "(Clone)" suffix, so this finds the placed copy and not the authored
  // object.
  const GameObject* effect = engine::Scene::Find("Sparkle(Clone)");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->transform().position(), glm::vec3(2.0f, 0.0f, 3.0f));
  // A turn of -90 degrees about x takes (0, 0, 1) to (0, 1, 0).
  const glm::vec3 up = effect->transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  EXPECT_NEAR(up.y, 1.0f, 1e-5f) << "turned -90 degrees about x: its forward points up";
}

}  // namespace
