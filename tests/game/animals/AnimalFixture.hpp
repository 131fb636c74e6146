#pragma once
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "animals/AnimalAI.hpp"
#include "animals/CatchArea.hpp"
#include "animals/AnimalComponents.hpp"
#include "animals/PlayerCatch.hpp"
#include "engine/data/Resources.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/NavWalkable.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/player/KeeperFixture.hpp"
#include "publisher/AnalyticsManager.hpp"

namespace testing_support {

/// The keeper of KeeperTest with its catch zone (radius 3, ring marker) on open ground the
/// animals can walk, and animals made from the shipped templates.
class AnimalTest : public KeeperTest {
protected:
  void SetUp() override {
    KeeperTest::SetUp();
    menagerie::RegisterAnimalComponents();
    engine::GameObject::Create("Ground").AddComponent<engine::NavWalkable>().size = {80.0f, 80.0f};
  }

  /// The keeper with its catch zone, in a started game.
  menagerie::PlayerCatch& PlayWithCatchZone() {
    menagerie::Player& avatar = CreateKeeper();
    auto& zone = engine::GameObject::Create("CatchZone");
    zone.SetActive(false);
    zone.transform().SetParent(&avatar.transform(), false);
    sphere = &zone.AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 3.0f;
    ring = &engine::GameObject::Create("Ring");
    ring->transform().SetParent(&zone.transform(), false);
    catcher = &zone.AddComponent<menagerie::PlayerCatch>();
    catcher->preview = *ring;
    zone.SetActive(true);
    Play();
    return *catcher;
  }

  /// An animal of the shipped template `name` ("Deer", "Bear" …) at `at`, started.
  menagerie::AnimalAI& Spawn(const std::string& name, glm::vec3 at) {
    const engine::GameObject* made = engine::Resources::Load("Animals/" + name);
    EXPECT_NE(made, nullptr) << name;
    auto& animal = *engine::Instantiate(*made, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)).GetComponent<menagerie::AnimalAI>();
    Step();
    return animal;
  }

  /// A wild area: a box trigger `depth` long along z, 10 wide, centred at (0, 0, z).
  static void WildArea(const char* name, float z, float depth) {
    auto& area = engine::GameObject::Create(name);
    area.transform().SetPosition({0.0f, 0.0f, z});
    auto& box = area.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {10.0f, 2.0f, depth};
    area.AddComponent<menagerie::CatchArea>();
  }

  /// Moves an animal by hand, as a walk would, and lets physics see it.
  static void MoveTo(menagerie::AnimalAI& animal, glm::vec3 at) {
    animal.agent()->Warp(at);
    Step(2);
  }

  engine::SphereCollider* sphere = nullptr;
  engine::GameObject* ring = nullptr;
  menagerie::PlayerCatch* catcher = nullptr;
};

}  // namespace testing_support
