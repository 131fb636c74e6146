#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/Application.hpp"
#include "engine/core/Screen.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/GameFixture.hpp"
#include "player/Player.hpp"
#include "publisher/ABTestingManager.hpp"
#include "publisher/AdsManager.hpp"
#include "publisher/AnalyticsManager.hpp"
#include "publisher/KLManager.hpp"
#include "ui/UiGameComponents.hpp"
#include "world/WorldComponents.hpp"

namespace testing_support {

/// The shipped main scene played as a player would, with the joystick keys and the HUD's
/// buttons; interstitials that come up are watched and closed.
class ShippedScenePlay : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    sceneRoot = engine::SceneManager::root();
    resourceRoot = engine::Resources::root();
    engine::SceneManager::SetRoot(std::filesystem::path(MENAGERIE_SRC_DIR) / "Scenes");
    engine::Resources::SetRoot(std::filesystem::path(MENAGERIE_SRC_DIR) / "Resources");
    engine::Screen::SetSize(1248, 2688);
    menagerie::RegisterUiGameComponents();
    menagerie::RegisterWorldComponents();
    // A player of the default sample: a fresh install of the other is sent to its own meadow.
    engine::PreferenceStore::Current().SetString(menagerie::ABTestingManager::SAMPLE_KEY, "Control");
  }
  void TearDown() override {
    ReleaseKeys();
    GameTest::TearDown();
    engine::SceneManager::SetRoot(sceneRoot);
    engine::Resources::SetRoot(resourceRoot);
  }

  /// One frame; an advertisement that comes up is watched to its end (a rewarded one until it
  /// pays) and closed.
  static void Frame() {
    engine::Application::Advance(1.0f / 60.0f, 1.0f / 60.0f);
    menagerie::AdsManager& ads = menagerie::KLManager::Instance()->adsManager();
    if (!ads.IsInterstitialOrRewardedVisible()) return;
    const menagerie::AdOnScreen& ad = *ads.adOnScreen();
    if (ad.canClose() && (ad.kind == menagerie::AdKind::Interstitial || ad.rewardEarned)) ads.Close();
  }
  static void Frames(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) Frame();
  }

  static void ReleaseKeys() {
    for (engine::Key key : {engine::Key::W, engine::Key::A, engine::Key::S, engine::Key::D}) engine::Input::InjectKey(key, false);
  }
  static void Steer(glm::vec3 to) {
    glm::vec3 forward = engine::Camera::main()->transform().forward();
    forward.y = 0.0f;
    forward = glm::normalize(forward);
    const glm::vec3 right(forward.z, 0.0f, -forward.x);
    const glm::vec2 want = glm::normalize(glm::vec2(glm::dot(to, right), glm::dot(to, forward)));
    engine::Input::InjectKey(engine::Key::D, want.x > 0.38f);
    engine::Input::InjectKey(engine::Key::A, want.x < -0.38f);
    engine::Input::InjectKey(engine::Key::W, want.y > 0.38f);
    engine::Input::InjectKey(engine::Key::S, want.y < -0.38f);
  }
  /// Walks the keeper to `goal` (within `near` units); false if it takes longer than `seconds`.
  bool WalkTo(const std::function<glm::vec3()>& goal, float near, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      glm::vec3 to = goal() - keeper->transform().position();
      to.y = 0.0f;
      if (glm::length(to) < near) {
        ReleaseKeys();
        Frames(0.1f);
        return true;
      }
      Steer(to);
      Frame();
    }
    ReleaseKeys();
    return false;
  }
  /// A finger pressing and lifting on the centre of `button`.
  static void Tap(const engine::Button& button) {
    engine::UiSystem::Layout();
    const glm::vec4 r = button.GetComponent<engine::RectTransform>()->screenRect();
    const glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    engine::Input::InjectPointer(centre, true);
    Frames(0.1f);
    engine::Input::InjectPointer(centre, false);
    Frames(0.1f);
  }

  template <class T>
  static T& Only() {
    T* found = nullptr;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (T* c = root->GetComponentInChildren<T>(true)) found = c;
    EXPECT_NE(found, nullptr);
    return *found;
  }
  static int AnalyticsEventCount(const std::string& name) {
    int count = 0;
    std::ifstream in(menagerie::AnalyticsManager::File());
    for (std::string line; std::getline(in, line);)
      count += nlohmann::json::parse(line).value("event", "") == name ? 1 : 0;
    return count;
  }
  /// Cash in minus cash out, as the resource events of the analytics log book it.
  static std::int64_t LoggedCashChange() {
    std::int64_t sum = 0;
    std::ifstream in(menagerie::AnalyticsManager::File());
    for (std::string line; std::getline(in, line);) {
      const auto event = nlohmann::json::parse(line);
      if (event.value("event", "") != "resource") continue;
      const std::int64_t amount = event.value("amount", 0);
      sum += event.value("flow", "") == "source" ? amount : -amount;
    }
    return sum;
  }

  std::filesystem::path sceneRoot, resourceRoot;
  menagerie::Player* keeper = nullptr;
};

}  // namespace testing_support
