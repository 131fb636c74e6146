/*
 * Builds the scene in which keeper and jeep tests run and advances it in fixed steps. SetUp
 * creates the save store, game controller, joystick and camera; the keeper is added later by
 * CreateKeeper, or by Play if the test has not done so. Play also starts the game, after which
 * tests change input and call Step.
 */
#pragma once
#include <gtest/gtest.h>

#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/Screen.hpp"
#include "engine/data/Resources.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/FloatingJoystick.hpp"
#include "game/GameFixture.hpp"
#include "player/Player.hpp"
#include "player/PlayerComponents.hpp"
#include "player/PlayerMovementManager.hpp"
#include "world/WorldComponents.hpp"

namespace testing_support {

/// A map scene's keeper as the game holds it: save store, game controller with the shipped
/// joystick under it, the shipped follow camera, and the keeper with its body, animator and
/// movement manager. Physics steps are 0.02 s frames.
class KeeperTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    // Kept so that TearDown can put it back; the root is shared by all tests in the process.
    resourceRoot = engine::Resources::root();
    engine::Resources::SetRoot(std::filesystem::path(MENAGERIE_SRC_DIR) / "Resources");
    engine::Screen::SetSize(1248, 2688);
    // Component types are registered before the templates that may use them are loaded.
    menagerie::RegisterPlayerComponents();
    menagerie::RegisterWorldComponents();
    CreatePublisher();
    data = &engine::GameObject::Create("DataManager").AddComponent<menagerie::DataManager>();
    game = &engine::GameObject::Create("Game").AddComponent<menagerie::Game>();
    const engine::GameObject* stick = engine::Resources::Load("Player/Joystick");
    ASSERT_NE(stick, nullptr);
    joystick = engine::Instantiate(*stick, &game->transform()).GetComponentInChildren<engine::FloatingJoystick>();
    const engine::GameObject* camera = engine::Resources::Load("World/FollowCamera");
    ASSERT_NE(camera, nullptr);
    engine::Instantiate(*camera);
  }
  void TearDown() override {
    GameTest::TearDown();
    engine::Resources::SetRoot(resourceRoot);
  }

  menagerie::Player& CreateKeeper() {
    auto& object = engine::GameObject::Create("Keeper");
    object.SetTag("Player");
    // Assembled while inactive and switched on last, so the components wake with their siblings
    // already in place.
    object.SetActive(false);
    body = &object.AddComponent<engine::Rigidbody>();
    body->freezeRotation = true;
    body->drag = 2.0f;
    object.AddComponent<engine::CapsuleCollider>().radius = 0.45f;
    manager = &object.AddComponent<menagerie::PlayerMovementManager>();
    keeper = &object.AddComponent<menagerie::Player>();
    auto& model = engine::GameObject::Create("Model");
    model.transform().SetParent(&object.transform(), false);
    animator = &model.AddComponent<engine::Animator>();
    // The two parameters movement writes to; tests read SpeedY to see the damping.
    animator->parameters = {{"SpeedX"}, {"SpeedY"}};
    object.SetActive(true);
    return *keeper;
  }

  /// The keeper walking in a started game.
  void Play() {
    // A keeper made earlier is kept, so a test can first give it extras such as a catch zone.
    if (!keeper) CreateKeeper();
    // Lets the components start before the state changes to Playing.
    Step();
    game->SetState(menagerie::Game::States::Playing);
  }

  // 50 steps advance the game by one second.
  static void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine::Application::Step(engine::Time::fixedDeltaTime);
  }
  glm::vec3 Position() const { return keeper->transform().position(); }
  float Yaw() const { return keeper->transform().eulerAngles().y; }

  std::filesystem::path resourceRoot;
  menagerie::DataManager* data = nullptr;
  menagerie::Game* game = nullptr;
  engine::FloatingJoystick* joystick = nullptr;
  // This and the keeper's other pointers stay null until CreateKeeper runs. The scene owns the
  // objects.
  engine::Rigidbody* body = nullptr;
  menagerie::PlayerMovementManager* manager = nullptr;
  menagerie::Player* keeper = nullptr;
  engine::Animator* animator = nullptr;
};

}  // namespace testing_support
