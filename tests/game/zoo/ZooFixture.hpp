#pragma once
#include <functional>
#include <string>
#include <vector>

#include "animals/AnimalAI.hpp"
#include "core/AMenu.hpp"
#include "core/BagDisplay.hpp"
#include "core/PurchaseHud.hpp"
#include "core/ShortcutButtons.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/animals/AnimalFixture.hpp"
#include "zoo/ClientAI.hpp"
#include "zoo/Enclosure.hpp"
#include "zoo/EnclosureManager.hpp"
#include "zoo/SellerQueue.hpp"
#include "zoo/ZooComponents.hpp"

namespace testing_support {

/// The HUD as the pens and catch zones use it, recording what they ask of it.
class FakeHud : public menagerie::AMenu,
                public menagerie::BagDisplay,
                public menagerie::ShortcutButtons,
                public menagerie::PurchaseHud {
public:
  bool capacityShown = false;
  bool paymentButtonShown = false;
  int levelUpPopUps = 0;
  std::string lastUnlockedSpecies;
  // Holds the action last registered for the payment button; a test calls it to act as the
  // player's click.
  std::function<void()> paymentAction;
  bool enclosureButtonShown = false;
  bool sellerButtonShown = false;
  std::function<void()> enclosureAction, sellerAction;

  // Only the visibility is recorded; the two numbers are dropped.
  void EnableStatusCapacity(int, int) override { capacityShown = true; }
  void UpdateCapacityBag(int, int) override {}
  void DisableStatusCapacity() override { capacityShown = false; }
  void ShowEnclosureButton(bool shown) override { enclosureButtonShown = shown; }
  // The owner is ignored, so an action stays stored until the next registration replaces it.
  void OnClickEnclosureButton(const engine::Object&, std::function<void()> action) override {
    enclosureAction = std::move(action);
  }
  void ShowSellerButton(bool shown) override { sellerButtonShown = shown; }
  void OnClickSellerButton(const engine::Object&, std::function<void()> action) override {
    sellerAction = std::move(action);
  }
  void ShowPaymentZoneButton(bool shown) override { paymentButtonShown = shown; }
  void OnClickPaymentZoneButton(const engine::Object&, std::function<void()> action) override {
    paymentAction = std::move(action);
  }
  void InstantiateLevelUpPopUp(std::string_view unlockedSpecies) override {
    ++levelUpPopUps;
    // Copied into a string, because the view may not outlive the call.
    lastUnlockedSpecies = unlockedSpecies;
  }
};

/// A seller desk reduced to its queue: slots along +x from its base point, 2 units apart.
class FakeSeller : public menagerie::KLBehaviour, public menagerie::SellerQueue {
public:
  engine::Ref<engine::Transform> entranceAt;
  std::vector<engine::Ref<menagerie::ClientAI>> queue;

  void AddClientToSellerList(menagerie::ClientAI& client) override { queue.emplace_back(client); }
  // Gives the position of the queue's tail whichever client asks: the base point for an empty
  // queue or a single client, 4 units along x for three. A client that asks right after joining
  // therefore gets its own slot.
  glm::vec3 GetPosClient(const menagerie::ClientAI&) const override {
    const float behind = queue.size() <= 1 ? 0.0f : 2.0f * static_cast<float>(queue.size() - 1);
    return transform().position() + glm::vec3(behind, 0.0f, 0.0f);
  }
  engine::Transform* entrance() const override { return entranceAt.get(); }
};

/// The keeper with its catch zone, the HUD, an enclosure manager, and pens built to order.
class ZooTest : public AnimalTest {
protected:
  void SetUp() override {
    AnimalTest::SetUp();
    // The zoo types are registered before any of their components is created below.
    menagerie::RegisterZooComponents();
    hud = &engine::GameObject::Create("Hud").AddComponent<FakeHud>();
    game->menuGame = *hud;
    manager = &engine::GameObject::Create("Pens").AddComponent<menagerie::EnclosureManager>();
    game->enclosureManager = *manager;
  }

  /// A pen of `type` at `at`, 6 units square, with `animalSpots` and `visitorSpots` markers.
  menagerie::Enclosure& MakePen(menagerie::AnimalType type, glm::vec3 at, int animalSpots, int visitorSpots) {
    auto& object = engine::GameObject::Create("Pen");
    // The pen stays inactive while it is put together, so that it first becomes active with its
    // collider, type and marker roots in place.
    object.SetActive(false);
    object.transform().SetPosition(at);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {6.0f, 2.0f, 6.0f};
    auto& pen = object.AddComponent<menagerie::Enclosure>();
    pen.typeEnclosure = type;
    pen.rootTargetAnimals = Markers(object, "Animals", animalSpots, 0.0f);
    // The box reaches 3 units from the pen's centre, so visitors at z = -4 stand 1 unit outside it
    // while the animal spots lie on its middle line.
    pen.rootTargetClient = Markers(object, "Visitors", visitorSpots, -4.0f);
    object.SetActive(true);
    return pen;
  }

  /// An animal of the template `name` as if caught, put straight into the keeper's bag.
  menagerie::AnimalAI& Carry(const std::string& name) {
    // Spawned about 11 units away from the keeper, then bagged by hand below: marked as caught,
    // set to follow the keeper and added to the catcher's list.
    menagerie::AnimalAI& animal = Spawn(name, keeper->transform().position() + glm::vec3(8.0f, 0.0f, 8.0f));
    animal.isCatch = true;
    animal.SetTarget(&keeper->transform());
    catcher->animals().emplace_back(animal);
    return animal;
  }

  // Plain pointers to components owned by their game objects; they are set in SetUp.
  FakeHud* hud = nullptr;
  menagerie::EnclosureManager* manager = nullptr;

private:
  static engine::Transform& Markers(engine::GameObject& pen, const std::string& name, int count, float z) {
    auto& root = engine::GameObject::Create(name);
    root.transform().SetParent(&pen.transform(), false);
    for (int i = 0; i < count; ++i) {
      auto& spot = engine::GameObject::Create(name + std::to_string(i));
      spot.transform().SetParent(&root.transform(), false);
      // Spots are 1.2 apart from x = -1.8, so four of them sit at -1.8, -0.6, 0.6 and 1.8, centred
      // on the pen; a fifth would land on its edge at 3.
      spot.transform().SetLocalPosition({1.2f * static_cast<float>(i) - 1.8f, 0.0f, z});
    }
    return root.transform();
  }
};

}  // namespace testing_support
