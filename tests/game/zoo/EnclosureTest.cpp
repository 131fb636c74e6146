/*
 * Exercises the pens of the zoo: releasing caught animals from the keeper's bag, handing them on
 * to visitors, reserving waiting spots, and registering with the manager. Most release tests fill
 * the bag with Carry, walk the keeper in so the pen binds the button, press it, and advance time
 * while the release runs. The outcome is read from the pen's animal list and from what the catcher
 * still holds. Later tests cover the draw of pens for visitors and the collection pen, whose saved
 * animal is placed at start.
 */
#include <gtest/gtest.h>

#include <map>

#include "animals/AnimalCollection.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/Random.hpp"
#include "game/zoo/ZooFixture.hpp"
#include "zoo/CollectionSign.hpp"
#include "zoo/EnclosureCollection.hpp"

using engine::Application;
using menagerie::AnimalAI;
using menagerie::AnimalType;

namespace {

class EnclosureTest : public testing_support::ZooTest {
protected:
  void SetUp() override {
    ZooTest::SetUp();
    PlayWithCatchZone();
  }
  /// Walks the keeper into the pen (or out of it, far away) and lets physics see it.
  void WalkInto(const menagerie::Enclosure& pen) { Place(pen.transform().position()); }
  // Far from the pens these tests build, which stand on the x axis between 10 and 30.
  void WalkOut() { Place({-30.0f, 0.0f, -30.0f}); }
  void Place(glm::vec3 at) {
    keeper->transform().SetPosition(at);
    // Moving the transform is not enough; the pen learns of the keeper through physics, so steps
    // have to run before its trigger state is read.
    Step(2);
  }
  // Runs the bound action itself, whether or not the button is shown. That lets a test press while
  // the button is hidden.
  void Press() {
    ASSERT_TRUE(hud->enclosureAction) << "the pen bound the button";
    hud->enclosureAction();
  }
};

}  // namespace

TEST_F(EnclosureTest, AnEmptyBagShowsNoButtonButTheButtonIsBoundToThePen) {
  menagerie::Enclosure& pen = MakePen(AnimalType::Wolf, {10.0f, 0.0f, 0.0f}, 4, 2);
  WalkInto(pen);
  EXPECT_TRUE(pen.playerTrigger);
  EXPECT_FALSE(hud->enclosureButtonShown);
  // Showing and binding are separate: with nothing to release the button stays hidden, yet its
  // action already points at the pen.
  EXPECT_TRUE(hud->enclosureAction);
  WalkOut();
  EXPECT_FALSE(pen.playerTrigger);
}

TEST_F(EnclosureTest, OnePressMovesMatchingAnimalsOneEveryFifteenHundredthsInBagOrder) {
  menagerie::Enclosure& pen = MakePen(AnimalType::Wolf, {10.0f, 0.0f, 0.0f}, 4, 2);
  AnimalAI& wolf1 = Carry("Wolf");
  // Placed between the wolves, so the release must step over an animal of another species and
  // still reach the second wolf.
  AnimalAI& deer = Carry("Deer");
  AnimalAI& wolf2 = Carry("Wolf");
  WalkInto(pen);
  EXPECT_TRUE(hud->enclosureButtonShown);
  Press();
  ASSERT_EQ(pen.animalsAI.size(), 1u) << "the first wolf moves at once";
  EXPECT_EQ(pen.animalsAI[0].get(), &wolf1);
  EXPECT_FALSE(catcher->Contains(wolf1));
  // The wait between animals is 0.15 seconds. After 0.1 the second wolf is still due, and after
  // 0.2 it has moved.
  Application::Advance(0.1f);
  EXPECT_EQ(pen.animalsAI.size(), 1u);
  Application::Advance(0.1f);
  ASSERT_EQ(pen.animalsAI.size(), 2u);
  EXPECT_EQ(pen.animalsAI[1].get(), &wolf2);
  Application::Advance(1.0f);
  EXPECT_EQ(pen.animalsAI.size(), 2u);
  EXPECT_TRUE(catcher->Contains(deer)) << "the deer is not the pen's species";
  EXPECT_EQ(wolf1.transform().parent(), &pen.transform());
  EXPECT_FALSE(wolf1.waitingPos->isFree);
  EXPECT_TRUE(data->GetTutoStepThree());
}

TEST_F(EnclosureTest, LeavingThePenStopsTheReleaseAndHidesTheButton) {
  menagerie::Enclosure& pen = MakePen(AnimalType::Wolf, {10.0f, 0.0f, 0.0f}, 4, 2);
  Carry("Wolf");
  WalkInto(pen);
  WalkOut();
  EXPECT_FALSE(hud->enclosureButtonShown);
  Carry("Wolf");
  // The action is still bound after the keeper has left, so the press does reach the pen. With
  // wolves in the bag, an empty pen shows that the keeper's absence is what stops it.
  Press();
  Application::Advance(0.5f);
  EXPECT_TRUE(pen.animalsAI.empty()) << "a press from outside the pen releases nothing";
}

TEST_F(EnclosureTest, AFullPenTakesNothingUntilAVisitorTakesAnAnimal) {
  menagerie::Enclosure& pen = MakePen(AnimalType::Deer, {10.0f, 0.0f, 0.0f}, 2, 2);
  Carry("Deer");
  Carry("Deer");
  AnimalAI& third = Carry("Deer");
  WalkInto(pen);
  Press();
  Application::Advance(1.0f);
  ASSERT_EQ(pen.animalsAI.size(), 2u);
  EXPECT_TRUE(catcher->Contains(third));
  // Taking an animal also removes it from the pen's list, which drops from two to one here.
  AnimalAI* taken = pen.GetRandomAnimalAI();
  ASSERT_NE(taken, nullptr);
  auto& visitor = engine::GameObject::Create("Visitor");
  taken->MoveOnClient({0.0f, 0.0f, 0.0f}, visitor.transform());
  // Longer than the 0.15 second wait, and without a second press: the release begun earlier is
  // still running and picks up the third deer.
  Application::Advance(0.2f);
  EXPECT_EQ(pen.animalsAI.size(), 2u);
  EXPECT_FALSE(catcher->Contains(third)) << "the running release took the freed spot";
}

TEST_F(EnclosureTest, AnimalsStillUnderTheirCountdownStayInTheBag) {
  menagerie::Enclosure& pen = MakePen(AnimalType::Deer, {10.0f, 0.0f, 0.0f}, 2, 2);
  AnimalAI& wild = Carry("Deer");
  // Cleared by hand to put the deer into the state the pen must pass over, although its species
  // matches and there is room.
  wild.isCatch = false;
  WalkInto(pen);
  Press();
  Application::Advance(0.5f);
  EXPECT_TRUE(pen.animalsAI.empty());
  EXPECT_TRUE(catcher->Contains(wild));
}

TEST_F(EnclosureTest, TheOldestAnimalGoesFirst) {
  menagerie::Enclosure& pen = MakePen(AnimalType::Fox, {10.0f, 0.0f, 0.0f}, 4, 2);
  AnimalAI& a = Carry("Fox");
  AnimalAI& b = Carry("Fox");
  AnimalAI& c = Carry("Fox");
  WalkInto(pen);
  Press();
  // Time enough for three animals, which move at about 0, 0.15 and 0.3 seconds.
  Application::Advance(0.5f);
  ASSERT_EQ(pen.animalsAI.size(), 3u);
  // Despite its name the method draws nothing at random: it takes the front of the list, so
  // animals leave in the order they came in.
  EXPECT_EQ(pen.GetRandomAnimalAI(), &a);
  ASSERT_EQ(pen.animalsAI.size(), 2u);
  EXPECT_EQ(pen.animalsAI[0].get(), &b);
  EXPECT_EQ(pen.animalsAI[1].get(), &c);
}

TEST_F(EnclosureTest, SpotsAreTakenInOrderAndNoneIsLeftWhenAllAreTaken) {
  menagerie::Enclosure& pen = MakePen(AnimalType::Fox, {10.0f, 0.0f, 0.0f}, 1, 2);
  const auto first = pen.GetWaitingPos();
  // Asking for a spot also reserves it, so two calls in a row give different spots. Setting isFree
  // is what makes a spot available again.
  const auto second = pen.GetWaitingPos();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first, pen.waitingPosList[0]);
  EXPECT_EQ(second, pen.waitingPosList[1]);
  EXPECT_EQ(pen.GetWaitingPos(), nullptr);
  first->isFree = true;
  EXPECT_EQ(pen.GetWaitingPos(), first);
}

TEST_F(EnclosureTest, APenGrowsInAndRegistersEachTimeItIsEnabled) {
  menagerie::Enclosure& pen = MakePen(AnimalType::Fox, {10.0f, 0.0f, 0.0f}, 1, 1);
  // The pen starts flat and reaches full height within 0.4 seconds.
  EXPECT_FLOAT_EQ(pen.transform().localScale().y, 0.0f);
  Application::Advance(0.4f);
  EXPECT_NEAR(pen.transform().localScale().y, 1.0f, 1e-4f);
  pen.gameObject().SetActive(false);
  pen.gameObject().SetActive(true);
  // One pen, two entries: the list counts each time a pen is enabled, and disabling does not take
  // the earlier entry out.
  EXPECT_EQ(manager->enclosureList.size(), 2u);
}

TEST_F(EnclosureTest, EveryEnabledPenIsDrawnForVisitorsAlike) {
  menagerie::Enclosure* pens[] = {&MakePen(AnimalType::Fox, {10.0f, 0.0f, 0.0f}, 1, 0),
                                  &MakePen(AnimalType::Deer, {20.0f, 0.0f, 0.0f}, 0, 1),
                                  &MakePen(AnimalType::Wolf, {30.0f, 0.0f, 0.0f}, 1, 1)};
  std::map<menagerie::Enclosure*, int> drawn;
  for (int i = 0; i < 3000; ++i) ++drawn[manager->GetRandomAvailableEnclosure()];
  // An even draw gives 1000 per pen with a standard deviation of about 26, so a margin of 120
  // leaves room for chance but not for weighting by the pens' differing sizes.
  for (menagerie::Enclosure* pen : pens) EXPECT_NEAR(drawn[pen], 1000, 120);
  // Looking up a pen adds it to the map if it was missing, so a fourth key could only be something
  // else, such as a null result.
  EXPECT_EQ(drawn.size(), 3u);
}

TEST_F(EnclosureTest, NoPenNoDraw) { EXPECT_EQ(manager->GetRandomAvailableEnclosure(), nullptr); }

TEST_F(EnclosureTest, ACollectionSignComesOffAtStartOnceItsAnimalWasCaught) {
  auto& golden = engine::GameObject::Create("Golden");
  // Kept inactive while it is set up, so its start does not run before the id and the saved state
  // are in place.
  golden.SetActive(false);
  golden.AddComponent<engine::NavMeshAgent>();
  auto& animal = golden.AddComponent<menagerie::AnimalCollection>();
  animal.uniqueId = "golden";
  data->SetAnimalCollectionIsCaught("golden", true);

  auto& object = engine::GameObject::Create("Collection");
  object.SetActive(false);
  auto& collection = object.AddComponent<menagerie::EnclosureCollection>();
  auto& spots = engine::GameObject::Create("Spots");
  spots.transform().SetParent(&object.transform(), false);
  engine::GameObject::Create("Spot").transform().SetParent(&spots.transform(), false);
  collection.rootTargetAnimals = spots.transform();
  auto& signObject = engine::GameObject::Create("Sign");
  auto& sign = signObject.AddComponent<menagerie::CollectionSign>();
  sign.animal = animal;
  collection.collectionSigns.emplace_back(sign);
  object.SetActive(true);
  // Registration happens on activation, before a step is run; removing the sign and placing the
  // animal wait for the start in the next step.
  EXPECT_EQ(manager->enclosureCollection.get(), &collection);

  golden.SetActive(true);
  Step();
  EXPECT_FALSE(signObject.activeSelf());
  ASSERT_EQ(collection.animalsAI.size(), 1u) << "the saved animal was placed in the pen at start";
  EXPECT_EQ(animal.transform().parent(), &object.transform());
}
