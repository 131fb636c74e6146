/*
 * Checks a double door whose leaves swing away from whoever enters and shut again afterwards. The
 * keeper is moved by setting its position in and out of reach, frames are advanced, and the
 * hinge's rotation is compared with the expected yaw. Every test goes through SetUpDoor, which
 * must come first because it finds the leaf and hinge.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.hpp"
#include "engine/scene/Transform.hpp"
#include "world/OpenDoor.hpp"
#include "game/world/WorldFixture.hpp"

using namespace menagerie;
using engine::Application;
using engine::GameObject;

namespace {

// The sign of keeperZ picks the side of approach: the keeper waits at five times that distance and
// enters at one. The opening yaw flips with the side and also with the leaf, so the left leaf
// gives 90 from +z and -90 from -z.
struct SwingCase {
  const char* name;
  const char* leaf;
  float keeperZ;  // the door's reference direction is +z
  float openYaw;
};

class OpenDoorTest : public world_test::WorldTest, public ::testing::WithParamInterface<SwingCase> {
protected:
  // The keeper starts out of reach in front of the leaf, on the side it will enter from.
  void SetUpDoor(const SwingCase& c) {
    door = &Spawn("World/DoubleDoor");
    leaf = door->transform().Find(c.leaf);
    ASSERT_NE(leaf, nullptr);
    hinge = leaf->Find("Hinge");
    const float x = leaf->position().x;
    keeper = &MakeKeeper({x, 0.0f, c.keeperZ * 5.0f}).gameObject();
    Application::Advance(0.1f, kFrame);
    enterAt = {x, 0.0f, c.keeperZ};
    leaveTo = {x, 0.0f, c.keeperZ * 5.0f};
  }
  // The angle in degrees between the hinge's world rotation and a pure yaw, so zero means the
  // hinge is exactly there.
  float HingeYawOffFrom(float yaw) const {
    return DegreesBetween(hinge->rotation(), engine::Transform::FromEuler({0.0f, yaw, 0.0f}));
  }

  GameObject* door = nullptr;
  GameObject* keeper = nullptr;
  engine::Transform* leaf = nullptr;
  engine::Transform* hinge = nullptr;
  glm::vec3 enterAt{0.0f}, leaveTo{0.0f};
};

}  // namespace

TEST_P(OpenDoorTest, SwingsAwayFromTheKeeperThenShutsBehind) {
  const SwingCase& c = GetParam();
  SetUpDoor(c);
  ASSERT_NE(hinge, nullptr);
  keeper->transform().SetPosition(enterAt);
  Application::Advance(0.1f, kFrame);
  EXPECT_GT(HingeYawOffFrom(c.openYaw), 1.0f) << "still swinging after 0.1 s of 0.25 s";
  // The total is now 0.3 s, past the 0.25 s swing.
  Application::Advance(0.2f, kFrame);
  EXPECT_LT(HingeYawOffFrom(c.openYaw), 0.01f);

  keeper->transform().SetPosition(leaveTo);
  Application::Advance(0.2f, kFrame);
  EXPECT_LT(HingeYawOffFrom(0.0f), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Leaves, OpenDoorTest,
    ::testing::Values(SwingCase{"LeftLeafFromTheReferenceSide", "LeftLeaf", 1.0f, 90.0f},
                      SwingCase{"RightLeafFromTheReferenceSide", "RightLeaf", 1.0f, -90.0f},
                      SwingCase{"LeftLeafFromTheFarSide", "LeftLeaf", -1.0f, -90.0f},
                      SwingCase{"RightLeafFromTheFarSide", "RightLeaf", -1.0f, 90.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The keeper leaves after 0.1 s, with the opening swing unfinished. The closing swing must replace
// it, or the two would pull the hinge different ways. The case is written out here because a
// TEST_F has no parameter to read.
TEST_F(OpenDoorTest, TurningBackMidSwingShutsTheDoorWithoutAFight) {
  SetUpDoor({"", "LeftLeaf", 1.0f, 90.0f});
  keeper->transform().SetPosition(enterAt);
  Application::Advance(0.1f, kFrame);
  keeper->transform().SetPosition(leaveTo);
  Application::Advance(0.3f, kFrame);
  EXPECT_LT(HingeYawOffFrom(0.0f), 0.01f);
}

// The visitor takes the same path as the keeper and differs in its tag.
TEST_F(OpenDoorTest, OnlyTheKeeperOpensIt) {
  SetUpDoor({"", "LeftLeaf", 1.0f, 90.0f});
  GameObject& visitor = MakeWalker("Visitor", "Untagged", leaveTo);
  Application::Advance(0.1f, kFrame);
  visitor.transform().SetPosition(enterAt);
  Application::Advance(0.4f, kFrame);
  EXPECT_LT(HingeYawOffFrom(0.0f), 0.01f);
}
