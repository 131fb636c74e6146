#pragma once
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "animals/AnimalComponents.hpp"
#include "animals/JeepCatcher.hpp"
#include "animals/PlayerCatch.hpp"
#include "core/GameView.hpp"
#include "engine/data/Resources.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/VirtualFollowCamera.hpp"
#include "engine/input/Input.hpp"
#include "game/player/KeeperFixture.hpp"
#include "player/Heading.hpp"
#include "player/JeepController.hpp"
#include "player/Parking.hpp"
#include "player/ZoneEnterJeep.hpp"
#include "publisher/AnalyticsManager.hpp"

namespace testing_support {

/// The keeper's park with the shipped jeeps: each jeep and parking area is placed from its
/// template under the game controller, as the main scene holds them. The keeper gets its catch
/// zone, and every advertisement request continues at once unless a test asks for ads.
class JeepTest : public KeeperTest {
protected:
  void SetUp() override {
    KeeperTest::SetUp();
    menagerie::RegisterAnimalComponents();
  }

  /// The keeper with its visible body (a shape that shrinks into the jeep) and a catch zone of
  /// radius 3 below it, followed by the camera.
  menagerie::Player& CreateKeeperWithCatchZone() {
    menagerie::Player& keeper = CreateKeeper();
    auto& bodyObject = engine::GameObject::Create("Body", &keeper.transform());
    engine::GameObject::Create("Shape", &bodyObject.transform());
    keeper.bodyPlayer = bodyObject;
    if (auto* view = menagerie::KLBehaviour::CAM.As<menagerie::GameView>())
      view->followCamera()->follow = keeper.transform();
    auto& zone = engine::GameObject::Create("CatchZone", &keeper.transform());
    zone.AddComponent<engine::SphereCollider>().isTrigger = true;
    zone.GetComponent<engine::SphereCollider>()->radius = 3.0f;
    keeperCatch = &zone.AddComponent<menagerie::PlayerCatch>();
    return keeper;
  }

  engine::GameObject& Place(const char* templatePath, glm::vec3 at, float yaw = 0.0f) {
    const engine::GameObject* original = engine::Resources::Load(templatePath);
    EXPECT_NE(original, nullptr) << templatePath;
    return engine::Instantiate(*original, at, menagerie::YawRotation(yaw), &game->transform());
  }
  menagerie::Parking& PlaceParking(glm::vec3 at) {
    return *Place("Player/JeepParking", at).GetComponent<menagerie::Parking>();
  }
  menagerie::JeepController& PlaceJeep(glm::vec3 at, const char* templatePath = "Player/Jeep", float yaw = 0.0f) {
    engine::GameObject& jeep = Place(templatePath, at, yaw);
    // These tests read the jeep's pose step by step, as its body has it; drawing it between steps
    // is the physics tests' matter.
    if (auto* body = jeep.GetComponent<engine::Rigidbody>()) body->interpolate = false;
    return *jeep.GetComponent<menagerie::JeepController>();
  }
  /// A jeep in its own parking area.
  menagerie::JeepController& PlaceParkedJeep(glm::vec3 at, const char* templatePath = "Player/Jeep") {
    PlaceParking(at);
    return PlaceJeep(at, templatePath);
  }

  static menagerie::JeepCatcher& CatcherOf(const menagerie::JeepController& jeep) {
    return *jeep.GetComponentInChildren<menagerie::JeepCatcher>(true);
  }

  /// The keeper gets in and its jump lands.
  void Board(menagerie::JeepController& jeep) {
    jeep.EnterJeep();
    Step(30);
    ASSERT_TRUE(jeep.playerIsInJeep);
  }

  /// Ads that show on every request from now on, closing by themselves after 2 real seconds.
  void AdsDue() {
    menagerie::PublisherConfig config;
    config.interstitialIntervalSeconds = 0.0f;
    config.adCountdownSeconds = 2.0f;
    config.closeWhenCountdownEnds = true;
    menagerie::KLBehaviour::KLMANAGER->Configure(config);
    menagerie::KLBehaviour::KLMANAGER->adsManager().ShowInterstitial({});  // the run's first is never shown
  }

  static void Hold(engine::Key key, bool down = true) { engine::Input::InjectKey(key, down); }

  /// The analytics events of `name`, in the order written.
  static std::vector<nlohmann::json> Events(const std::string& name) {
    std::vector<nlohmann::json> events;
    std::ifstream in(menagerie::AnalyticsManager::File());
    for (std::string line; std::getline(in, line);) {
      nlohmann::json event = nlohmann::json::parse(line);
      if (event.value("event", "") == name) events.push_back(std::move(event));
    }
    return events;
  }

  menagerie::PlayerCatch* keeperCatch = nullptr;
};

}  // namespace testing_support
