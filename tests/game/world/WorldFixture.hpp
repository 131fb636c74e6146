#pragma once
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string_view>

#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "core/KLBehaviour.hpp"
#include "engine/core/Random.hpp"
#include "engine/data/Resources.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/GameFixture.hpp"
#include "world/WorldComponents.hpp"

namespace world_test {

/// Stands in for the keeper in the registry slot PLAYER: the world folder only needs its position.
class StandInKeeper : public menagerie::KLBehaviour {};

/// The game's registry with the world folder's types bound, a keeper stand-in, and the templates
/// the world folder authors under Src/Resources/World.
class WorldTest : public testing_support::GameTest {
protected:
  static constexpr float kFrame = 0.02f;

  void SetUp() override {
    GameTest::SetUp();
    menagerie::RegisterWorldComponents();
    menagerie::KLBehaviour::PLAYER.Bind<StandInKeeper>();
    engine::Random::InitState(7);
  }

  /// A body tagged `tag` with a small trigger-reporting collider, so volumes it walks into see it.
  static engine::GameObject& MakeWalker(const char* name, const char* tag, glm::vec3 position) {
    auto& walker = engine::GameObject::Create(name);
    walker.SetTag(tag);
    walker.transform().SetPosition(position);
    walker.AddComponent<engine::Rigidbody>().isKinematic = true;
    walker.AddComponent<engine::SphereCollider>().radius = 0.3f;
    return walker;
  }

  /// The keeper: tagged "Player" and found by the registry.
  static StandInKeeper& MakeKeeper(glm::vec3 position) {
    return MakeWalker("Keeper", "Player", position).AddComponent<StandInKeeper>();
  }

  static menagerie::DataManager& MakeDataManager() {
    return engine::GameObject::Create("DataManager").AddComponent<menagerie::DataManager>();
  }

  /// A game controller with no menus, park or guide: enough to drive states and the start order.
  static menagerie::Game& MakeGame() {
    return engine::GameObject::Create("Game").AddComponent<menagerie::Game>();
  }

  /// A copy of the template at `path` under Src/Resources; fails the test when it does not load.
  static engine::GameObject& Spawn(std::string_view path, glm::vec3 position = glm::vec3(0.0f)) {
    const engine::GameObject* original = engine::Resources::Load(path);
    EXPECT_NE(original, nullptr) << path;
    if (!original) return engine::GameObject::Create("missing template");
    return engine::Instantiate(*original, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }

  /// Angle in degrees between two rotations (q and -q being the same rotation).
  static float DegreesBetween(glm::quat a, glm::quat b) {
    const float d = glm::min(1.0f, glm::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
  }
};

}  // namespace world_test
