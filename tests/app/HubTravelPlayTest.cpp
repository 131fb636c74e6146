/*
 * Opens the hub with a saved player who has just reached the level for plot 1, taps Go and checks
 * which map opens, once per A/B sample. The sample, the level and the chosen plot are written to
 * the preferences before the hub loads, so the scene starts from them. After the switch the test
 * looks up the game and its park anew in the map scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "ShippedScenePlay.hpp"
#include "core/Game.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/scene/Scene.hpp"
#include "publisher/ABTestingManager.hpp"
#include "world/HubPlots.hpp"
#include "world/MapTransi.hpp"
#include "zoo/EnclosureManager.hpp"

namespace {

/// A player of each sample, at the level that opens plot 1 for it, standing in the shipped hub.
struct Traveller {
  // The sample name goes into the preferences as it stands, while `reduced` picks the matching
  // threshold and scene index from `HubPlots`; the two must describe the same sample.
  const char* sample;
  bool reduced;
  const char* expectedScene;
};

class HubTravelPlay : public testing_support::ShippedScenePlay, public testing::WithParamInterface<Traveller> {};

TEST_P(HubTravelPlay, GoOnPlotOneOpensThatSamplesMapWithItsPark) {
  const Traveller& who = GetParam();
  engine::PreferenceStore::Current().SetString(menagerie::ABTestingManager::SAMPLE_KEY, who.sample);
  // The level is set to the threshold itself, so the lowest level that should open the plot is the
  // one tested.
  engine::PreferenceStore::Current().SetInt("PLAYER_LEVEL1", menagerie::HubPlots::Threshold(1, who.reduced));
  engine::PreferenceStore::Current().SetInt("TRANSI_MAP_ACTUAL1", 1);
  ASSERT_TRUE(engine::SceneManager::LoadScene("TransiZone")) << (errors.empty() ? "" : errors.front());
  Frames(0.5f);
  auto& hub = Only<menagerie::MapTransi>();
  ASSERT_EQ(hub.iterationMap, 1);
  EXPECT_FALSE(hub.IsSelectedLocked());

  engine::GameObject* go = engine::Scene::Find("HubScreen/Go");
  ASSERT_NE(go, nullptr);
  Tap(*go->GetComponent<engine::Button>());
  // Ends as soon as the expected map is active; the check below catches running out of the 600
  // frames.
  for (int frame = 0; frame < 60 * 10 && engine::Scene::Active().name() != who.expectedScene; ++frame) Frame();
  ASSERT_EQ(engine::Scene::Active().name(), who.expectedScene);
  EXPECT_EQ(engine::Scene::Active().buildIndex(), menagerie::HubPlots::SceneIndex(1, who.reduced));
  Frames(1.0f);
  EXPECT_EQ(engine::Scene::Active().name(), who.expectedScene) << "the saved map keeps the scene open";

  auto& game = Only<menagerie::Game>();
  EXPECT_TRUE(game.map) << "the dressing";
  // The cast gives null both for an unset manager and for one of another type, so one check covers
  // both.
  auto* pens = dynamic_cast<menagerie::EnclosureManager*>(game.enclosureManager.get());
  ASSERT_NE(pens, nullptr) << "the scene's park handed itself to the game controller";
  EXPECT_EQ(pens->gameObject().name(), "Park");
  EXPECT_GE(pens->enclosureCount(), 1) << "the first pen stands from the start";
  EXPECT_EQ(errors.size(), 0u) << (errors.empty() ? "" : errors.front());
}

INSTANTIATE_TEST_SUITE_P(Samples, HubTravelPlay,
                         testing::Values(Traveller{"Control", false, "Savanna"},
                                         Traveller{"ReduceOfThreeEnclosurePerZone", true, "SavannaB"}),
                         [](const auto& info) { return std::string(info.param.reduced ? "Reduced" : "Default"); });

}  // namespace
