#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/CoreComponents.hpp"
#include "core/KLBehaviour.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/scene/GameObject.hpp"
#include "publisher/KLManager.hpp"
#include "support/EngineFixture.hpp"
#include "support/TempDir.hpp"

namespace testing_support {

/// A fresh engine, an empty data folder of the test's own and the game's registry as the game
/// binds it; whatever a test rebinds is put back afterwards.
class GameTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    // A folder of this run's own: copies of the suite running side by side (two checkouts, two
    // presets) must never share a save or an analytics log.
    temp_.emplace("menagerie-game-tests");
    dataDir = temp_->Path() / name;
    engine::PreferenceStore::SetDataDirectory(dataDir);
    menagerie::RegisterCoreComponents();
    for (std::size_t i = 0; i < kSlots; ++i) finders_[i] = Slot(i).finder();
  }

  void TearDown() override {
    EngineTest::TearDown();
    for (std::size_t i = 0; i < kSlots; ++i) Slot(i).SetFinder(finders_[i]);
    engine::AudioSystem::Instance().StopMusic();
    engine::AudioSystem::Instance().ClearRecord();
    engine::PreferenceStore::SetDataDirectory({});
    temp_.reset();
  }

  /// The publisher root as the game keeps it, configured directly instead of from its file.
  menagerie::KLManager& CreatePublisher(const menagerie::PublisherConfig& config = {}) {
    auto& object = engine::GameObject::Create("KLManager");
    object.SetActive(false);
    auto& manager = object.AddComponent<menagerie::KLManager>();
    manager.configFile.clear();
    object.SetActive(true);
    manager.Configure(config);
    return manager;
  }

  std::filesystem::path dataDir;

private:
  static constexpr std::size_t kSlots = 5;
  static menagerie::RegistrySlot& Slot(std::size_t i) {
    using menagerie::KLBehaviour;
    menagerie::RegistrySlot* slots[kSlots] = {&KLBehaviour::GAME, &KLBehaviour::DATAMANAGER,
                                              &KLBehaviour::RESOURCESMANAGER, &KLBehaviour::PLAYER,
                                              &KLBehaviour::CAM};
    return *slots[i];
  }
  menagerie::RegistrySlot::Finder finders_[kSlots] = {};
  std::optional<TempDir> temp_;
};

}  // namespace testing_support
