/*
 * Plays the Meadow scene with steering and HUD buttons, following animals from the catch to the
 * cash they bring. One test takes deer through the pen, a visitor, the seller and the pile of
 * bills; the other brings the collection animal to its enclosure and gathers what tour visitors
 * drop. Waits are bounded by frame counts, so a stalled step fails instead of hanging. Both tests
 * compare the cash gained with the analytics log, and `keeper` must be set before NearestWildDeer
 * measures from it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "animals/AnimalAI.hpp"
#include "animals/AnimalCollection.hpp"
#include "animals/PlayerCatch.hpp"
#include "core/Game.hpp"
#include "economy/DropResource.hpp"
#include "economy/DropResourceZoo.hpp"
#include "economy/Seller.hpp"
#include "economy/StackSeller.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/Screen.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "app/ShippedScenePlay.hpp"
#include "player/Player.hpp"
#include "publisher/AdsManager.hpp"
#include "publisher/AnalyticsManager.hpp"
#include "publisher/KLManager.hpp"
#include "ui/MenuGame.hpp"
#include "ui/UiGameComponents.hpp"
#include "world/WorldComponents.hpp"
#include "zoo/ClientAI.hpp"
#include "zoo/Enclosure.hpp"
#include "zoo/EnclosureCollection.hpp"

using engine::Input;
using engine::Key;
using menagerie::AnimalAI;

namespace {

/// The road of an animal, from the wild to the cash in the player's pocket.
class AnimalRoadPlay : public testing_support::ShippedScenePlay {
protected:
  // Searches the whole active scene on each call and returns null when no uncaught deer is found.
  // On equal distances the first one found stays.
  AnimalAI* NearestWildDeer() const {
    AnimalAI* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      for (AnimalAI* animal : root->GetComponentsInChildren<AnimalAI>()) {
        const float d = glm::distance(animal->transform().position(), keeper->transform().position());
        if (!animal->isCatch && animal->animalType == menagerie::AnimalType::Deer && d < bestDistance) {
          best = animal;
          bestDistance = d;
        }
      }
    return best;
  }
};

}  // namespace

TEST_F(AnimalRoadPlay, TwoDeerCaughtPennedOneSoldAndTheCashPicksUpExactlyItsPrice) {
  ASSERT_TRUE(engine::SceneManager::LoadScene("Meadow")) << (errors.empty() ? "" : errors.front());
  Frames(0.5f);
  menagerie::Game& game = Only<menagerie::Game>();
  game.SetState(menagerie::Game::States::Playing);
  keeper = &Only<menagerie::Player>();
  auto& zone = *keeper->GetComponentInChildren<menagerie::PlayerCatch>(true);
  auto& hud = Only<menagerie::MenuGame>();
  // Selects the pen by the kind of animal it holds. The lambda returns a reference and so cannot
  // report "none" with a null; it throws, which fails the test.
  auto& pen = [&]() -> menagerie::Enclosure& {
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      for (auto* p : root->GetComponentsInChildren<menagerie::Enclosure>())
        if (p->typeEnclosure == menagerie::AnimalType::Deer) return *p;
    throw std::runtime_error("no deer pen");
  }();
  auto& seller = Only<menagerie::Seller>();
  // Taken before anything is sold, as the base for the cash checks at the end.
  const int cashAtStart = game.Currency();

  // Two deer from the meadow.
  for (int frame = 0; frame < 60 * 90; ++frame) {
    int caught = 0;
    // An entry of the zone may be empty or not caught yet, so the animals with `isCatch` are
    // counted rather than the size of the list.
    for (const auto& animal : zone.animals()) caught += animal && animal->isCatch ? 1 : 0;
    if (caught >= 2) break;
    // Chosen again each frame, because deer move and a caught one no longer qualifies.
    AnimalAI* goal = NearestWildDeer();
    ASSERT_NE(goal, nullptr);
    glm::vec3 to = goal->transform().position() - keeper->transform().position();
    // Height is dropped so that only ground distance steers the keeper. Within one unit the keys
    // are released, and the keeper waits beside the deer instead of running past it.
    to.y = 0.0f;
    if (glm::length(to) > 1.0f) Steer(to);
    else ReleaseKeys();
    Frame();
  }
  ReleaseKeys();
  // The loop also ends when its 60 * 90 = 5400 frames run out, so the catch still has to be
  // confirmed.
  ASSERT_GE(zone.count(), 2) << "ninety seconds in the meadow catch two deer";

  // Into their pen, and the pen button.
  const glm::vec3 penCentre = pen.transform().position();
  ASSERT_TRUE(WalkTo([&] { return penCentre; }, 0.8f, 30.0f));
  ASSERT_TRUE(hud.gButtonEnclosure->activeSelf()) << "the pen button shows for a keeper with animals";
  Tap(*hud.bButtonEnclosure);
  Frames(1.0f);
  ASSERT_GE(pen.animalsAI.size(), 2u);

  // A visitor comes, takes one and queues.
  menagerie::ClientAI* buyer = nullptr;
  for (int frame = 0; frame < 60 * 60 && !buyer; ++frame) {
    Frame();
    // A client counts as the buyer only when it has an animal and stands within kArrival of its
    // target; one still walking up is passed over.
    for (const auto& client : seller.ClientsAI)
      if (client && client->animalAI && client->DistanceToTarget() < menagerie::ClientAI::kArrival) buyer = client.get();
  }
  ASSERT_NE(buyer, nullptr) << "a visitor bought within a minute";
  // Read while the buyer still holds its animal, before the sale can change that.
  const int price = buyer->animalAI->amountMoney;
  EXPECT_EQ(price, 125);
  // The button pays for everyone in the queue, so its length is noted before the tap. Two visitors
  // at 125 each should leave 250 on the pile.
  const std::size_t queued = seller.ClientsAI.size();

  // The seller button pays; the pile is cashed in.
  ASSERT_TRUE(WalkTo([&] { return seller.transform().position() + glm::vec3(0.0f, 0.0f, -2.4f); }, 0.6f, 30.0f));
  ASSERT_TRUE(hud.gButtonSeller->activeSelf());
  Tap(*hud.bButtonSeller);
  Frames(7.0f);  // an interstitial may come first
  menagerie::StackSeller& pile = *seller.stackSeller();
  int onPile = 0;
  for (const auto& bill : pile.stackObjects) onPile += bill ? bill->sellPrice : 0;
  EXPECT_EQ(onPile, price * static_cast<int>(queued));
  ASSERT_TRUE(WalkTo([&] { return pile.transform().position(); }, 0.6f, 30.0f));
  // Gives the bills time to leave the pile; the exact cash check below relies on all of them
  // having been collected.
  Frames(8.0f);
  EXPECT_EQ(pile.count(), 0);
  EXPECT_EQ(game.Currency() - cashAtStart, price * static_cast<int>(queued));
  EXPECT_EQ(LoggedCashChange(), game.Currency() - cashAtStart) << "the log alone accounts for the cash";
  EXPECT_EQ(errors.size(), 0u) << (errors.empty() ? "" : errors.front());
}

TEST_F(AnimalRoadPlay, ACaughtCollectionAnimalDrawsTourVisitorsWhoseCashTheKeeperPicksUp) {
  ASSERT_TRUE(engine::SceneManager::LoadScene("Meadow")) << (errors.empty() ? "" : errors.front());
  Frames(0.5f);
  menagerie::Game& game = Only<menagerie::Game>();
  game.SetState(menagerie::Game::States::Playing);
  keeper = &Only<menagerie::Player>();
  keeper->SetLevel(1);
  auto& zone = *keeper->GetComponentInChildren<menagerie::PlayerCatch>(true);
  auto& hud = Only<menagerie::MenuGame>();
  auto& golden = Only<menagerie::AnimalCollection>();
  auto& collection = Only<menagerie::EnclosureCollection>();
  const int cashAtStart = game.Currency();

  ASSERT_TRUE(WalkTo([&] { return golden.transform().position(); }, 1.0f, 30.0f));
  // It keeps wandering while its countdown runs: the keeper stays at its side.
  for (int frame = 0; frame < 60 * 10 && !golden.isCatch; ++frame) {
    // The direction is worked out anew each frame, since the animal moves while it is being
    // caught.
    glm::vec3 to = golden.transform().position() - keeper->transform().position();
    to.y = 0.0f;
    if (glm::length(to) > 1.0f) Steer(to);
    else ReleaseKeys();
    Frame();
  }
  ReleaseKeys();
  ASSERT_TRUE(golden.isCatch);
  // Being caught is not enough for the next step: the animal must also be in the keeper's zone to
  // be handed over at the enclosure.
  ASSERT_TRUE(zone.Contains(golden));

  ASSERT_TRUE(WalkTo([&] { return collection.transform().position(); }, 0.8f, 40.0f));
  ASSERT_TRUE(hud.gButtonEnclosure->activeSelf());
  Tap(*hud.bButtonEnclosure);
  Frames(1.5f);
  ASSERT_EQ(collection.animalsAI.size(), 1u);
  EXPECT_TRUE(golden.isCaught()) << "saved as caught";
  EXPECT_NEAR(golden.transform().localScale().x, 1.5f, 1e-3f);

  // Tour visitors come and drop bills; the keeper walks over each grounded one.
  int picked = 0;
  for (int frame = 0; frame < 60 * 120 && picked < 3; ++frame) {
    // Only root objects are examined, and the last bill that is grounded and unspent wins. Bills
    // still in the air are left for a later pass.
    menagerie::DropResourceZoo* bill = nullptr;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (auto* b = root->GetComponent<menagerie::DropResourceZoo>(); b && b->onGround && !b->isSpent()) bill = b;
    if (!bill) {
      // Waiting costs one pass per frame, up to 60 * 120 = 7200, while a walk to a bill uses a
      // single pass however many frames it takes.
      Frame();
      continue;
    }
    // The bill can disappear during the walk. The Ref then tests false, where a plain pointer
    // would dangle.
    engine::Ref<menagerie::DropResourceZoo> target = *bill;
    // Once the bill is gone the goal becomes the keeper's own position, so the walk ends there and
    // then.
    ASSERT_TRUE(WalkTo([&] { return target ? target->transform().position() : keeper->transform().position(); }, 0.3f, 20.0f));
    Frames(0.2f);
    // A bill that is gone or spent counts as picked up; one that is neither is tried again on a
    // later pass.
    if (!target || target->isSpent()) ++picked;
  }
  EXPECT_GE(picked, 3) << "two minutes of tours leave bills to pick up";
  // The number of bills collected varies, so only a gain is required here; the log comparison
  // below supplies the exact amount.
  EXPECT_GT(game.Currency(), cashAtStart);
  EXPECT_EQ(LoggedCashChange(), game.Currency() - cashAtStart) << "the log alone accounts for the cash";
  EXPECT_EQ(errors.size(), 0u) << (errors.empty() ? "" : errors.front());
}
