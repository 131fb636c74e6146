/*
 * Tests the stack on its own: where its slots lie, how bills fly in and land, how a full stack
 * behaves, and how bills pass between stacks. Bills come from the fixture and enter through
 * AddObjectToStack. A bill joins the stack's count at once but reaches its slot only after a
 * flight, so tests about landing advance the time first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Application.hpp"
#include "game/economy/EconomyFixture.hpp"

using engine::Application;
using menagerie::DropResource;
using menagerie::StackBase;

namespace {

class StackTest : public testing_support::EconomyTest {
protected:
  void SetUp() override {
    EconomyTest::SetUp();
    PlayWithCatchZone();
  }
  void Fill(StackBase& stack, int bills) {
    for (int i = 0; i < bills; ++i) stack.AddObjectToStack(Bill(10));
  }
};

}  // namespace

TEST_F(StackTest, SlotsAreLaidLayerByLayerColumnByColumnAndRoundedUpToWholeLayers) {
  // With size x by y, slots fill along z first, then x, then upwards. In the 2 by 3 case slot 3
  // starts the second column at x = 0.5, and slot 6 starts the second layer at y = 0.2.
  const struct {
    glm::vec2 size;
    int asked, slots;
    std::vector<std::pair<int, glm::vec3>> spots;
  } cases[] = {
      {{1, 1}, 100, 100, {{0, {0, 0, 0}}, {1, {0, 0.2f, 0}}, {99, {0, 99 * 0.2f, 0}}}},
      {{2, 2}, 7, 12, {{4, {0, 0.2f, 0}}, {11, {0.5f, 0.4f, 0.4f}}}},
      {{2, 3}, 10, 18, {{0, {0, 0, 0}}, {1, {0, 0, 0.4f}}, {3, {0.5f, 0, 0}}, {6, {0, 0.2f, 0}}}},
  };
  for (const auto& c : cases) {
    StackBase& stack = MakeStack(c.size, c.asked);
    EXPECT_EQ(stack.maxCapacity, c.slots) << c.size.x << "x" << c.size.y;
    ASSERT_EQ(stack.placementPos.size(), static_cast<std::size_t>(c.slots));
    for (const auto& [index, at] : c.spots) {
      EXPECT_NEAR(glm::distance(stack.placementPos[index], at), 0.0f, 1e-5f) << "slot " << index;
    }
    EXPECT_EQ(stack.textMaxSize->text, std::to_string(c.slots));
  }
}

TEST_F(StackTest, ABillFliesIntoItsSlotLandsWithTheStacksOwnerAndBounces) {
  StackBase& stack = MakeStack({2, 2}, 8);
  stack.nameOwner = menagerie::Owner::Player;
  DropResource& bill = Bill(10);
  // This is the flight time in seconds: 0.55 s is just past the landing, and the later 0.6 s let
  // the bounce settle back to full size.
  stack.speedMoveDropResources = 0.5f;
  stack.AddObjectToStack(bill);
  EXPECT_TRUE(bill.IsAttracted);
  EXPECT_FALSE(bill.isStacked);
  EXPECT_FALSE(bill.sphereCollider()->enabled()) << "a free bill stops reacting once taken";
  EXPECT_EQ(bill.transform().parent(), &stack.rootStack->transform());
  Application::Advance(0.55f);
  EXPECT_TRUE(bill.isStacked);
  EXPECT_EQ(bill.ownerBy, menagerie::Owner::Player);
  EXPECT_EQ(bill.transform().localPosition(), stack.placementPos[0]);
  Application::Advance(0.6f);
  EXPECT_FLOAT_EQ(bill.transform().localScale().x, 1.0f);
  EXPECT_EQ(stack.textCurrentStack->text, "1");
}

TEST_F(StackTest, AFullStackRefusesABillAndLeavesItWhereItIs) {
  StackBase& stack = MakeStack({2, 2}, 7);
  // A request for 7 on a 2 by 2 base gives 12 slots, so it takes 12 bills to fill the stack.
  Fill(stack, 12);
  EXPECT_FALSE(stack.isFull()) << "the state is refreshed before an add, not after";
  DropResource& extra = Bill(10);
  stack.AddObjectToStack(extra);
  EXPECT_TRUE(stack.isFull());
  EXPECT_EQ(stack.count(), 12);
  // A refused bill keeps its parent and its enabled collider, so it can still be picked up
  // elsewhere.
  EXPECT_EQ(extra.transform().parent(), nullptr);
  EXPECT_TRUE(extra.sphereCollider()->enabled());
}

TEST_F(StackTest, FullLabelsBlinkRedAndTurnWhiteWhenRoomIsMade) {
  StackBase& stack = MakeStack({1, 1}, 2);
  // A colour that is neither white nor red, so that a reset to white can be told from a return to
  // the earlier colour.
  stack.textSlash->color = {0.2f, 0.3f, 0.9f, 1.0f};
  Fill(stack, 2);
  // Adding the second bill does not refresh the full state by itself; this call does, and so
  // starts the blink.
  stack.CheckFull();
  Application::Advance(0.25f);
  EXPECT_NEAR(stack.textCurrentStack->color.g, 0.0f, 1e-3f) << "red at the top of a blink";
  stack.RemoveLastItemInStack();
  for (const engine::Ref<engine::Text>& label : {stack.textCurrentStack, stack.textMaxSize, stack.textSlash})
    EXPECT_EQ(label->color, glm::vec4(1.0f)) << "white, whatever it was before";
  Application::Advance(0.3f);
  EXPECT_EQ(stack.textSlash->color, glm::vec4(1.0f)) << "the blink is over";
}

TEST_F(StackTest, RemovingTakesTheTopBillAndCountsNeverGoBelowZero) {
  StackBase& stack = MakeStack({1, 1}, 4);
  DropResource& first = Bill(1);
  DropResource& second = Bill(2);
  stack.AddObjectToStack(first);
  stack.AddObjectToStack(second);
  int ran = 0;
  stack.RemoveLastItemInStack([&ran] { ++ran; });
  EXPECT_EQ(ran, 1);
  ASSERT_EQ(stack.count(), 1);
  EXPECT_EQ(stack.stackObjects[0].get(), &first);
  EXPECT_EQ(stack.nbResourcesByType[menagerie::ResourceType::Money], 1);
  stack.RemoveLastItemInStack();
  // The stack is already empty here. This removal and the extra decrement below must both leave
  // the count at 0.
  stack.RemoveLastItemInStack();
  stack.RemoveValueToDictionary(menagerie::ResourceType::Money);
  EXPECT_EQ(stack.nbResourcesByType[menagerie::ResourceType::Money], 0);
}

// The flight takes 10 divided by the number of bills in the giving stack, at most 0.6 s. With 20
// bills that is 0.5 s, and from 16 bills down (10 / 16 = 0.625) the cap applies.
TEST_F(StackTest, UnloadingFliesFasterTheBiggerThePile) {
  auto& carried = MakeStack<menagerie::StackPlayer>({1, 1}, 40, {-20.0f, 0.0f, 0.0f});
  StackBase& receiver = MakeStack({2, 2}, 40);
  Fill(carried, 20);
  std::vector<float> flights;
  for (int i = 0; i < 20; ++i) {
    receiver.TransferLastStackItemToOtherStack(receiver, carried);
    // Read right after each transfer, because the next one overwrites it.
    flights.push_back(receiver.speedMoveDropResources);
  }
  EXPECT_FLOAT_EQ(flights.front(), 0.5f) << "20 bills: 10 / 20 s";
  EXPECT_FLOAT_EQ(flights.back(), 0.6f) << "the last one, capped at 0.6 s";
  EXPECT_EQ(receiver.count(), 20);
  EXPECT_EQ(carried.count(), 0);
  EXPECT_EQ(carried.nbResourcesByType[menagerie::ResourceType::Money], 0);
}

TEST_F(StackTest, TheKeepersStackTradesWithAPileItWalksInto) {
  auto& carried = MakeStack<menagerie::StackPlayer>({1, 1}, 40, {0.0f, 0.0f, 0.0f});
  carried.transform().SetParent(&keeper->transform(), true);
  StackBase& giving = MakeStack({2, 2}, 40);
  giving.resourcesCanOut = true;
  // The pile may both give and receive here, so either direction would be possible. Ending with 6
  // + 2 = 8 bills on the keeper shows that giving comes first.
  giving.canReceiveFrom = {menagerie::Owner::Player};
  Fill(giving, 6);
  Fill(carried, 2);
  keeper->transform().SetPosition(giving.transform().position());
  Step(10);
  EXPECT_EQ(giving.count(), 0) << "a pile that lets items out always gives";
  EXPECT_EQ(carried.count(), 8);
  keeper->transform().SetPosition({-30.0f, 0.0f, 0.0f});
  Step(5);
  EXPECT_FALSE(giving.triggerPlayer);
}
