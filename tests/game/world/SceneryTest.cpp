/*
 * Tests scenery behaviour against the shipped camera rig and small objects built on the spot:
 * effects that turn with the camera, world-space panels that need a camera to be laid out, and
 * trees given a random size and turn. The camera tests spawn the rig first, then change one thing
 * and run a frame or a layout pass before looking at the result. Scripting mistakes are read from
 * the error list that the fixture collects.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>

#include "engine/app/Application.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "world/BillboardFX.hpp"
#include "world/Cam.hpp"
#include "world/GetWorldSpaceCamera.hpp"
#include "world/RandomTreeSizeRot.hpp"
#include "game/world/WorldFixture.hpp"

using namespace menagerie;
using engine::Application;
using engine::GameObject;
using engine::Transform;

namespace {

class SceneryTest : public world_test::WorldTest {
protected:
  Cam& SpawnRig() { return *Spawn("World/FollowCamera").GetComponent<Cam>(); }
};

}  // namespace

TEST_F(SceneryTest, BillboardTurnsWithTheCameraKeepingItsOwnStartingTurn) {
  Cam& cam = SpawnRig();
  // No follow target: the virtual camera leaves the main camera where it is put.
  cam.vcam->SetEnabled(false);
  auto& effect = GameObject::Create("Sparkle");
  const glm::quat own = Transform::FromEuler({0.0f, 0.0f, 30.0f});
  // Set before the component is added, because this 30 degree roll is the starting turn the
  // billboard has to keep.
  effect.transform().SetRotation(own);
  effect.AddComponent<BillboardFX>();
  for (glm::vec3 cameraEuler : {glm::vec3(54.0f, 0.0f, 0.0f), glm::vec3(40.0f, 90.0f, 0.0f),
                                glm::vec3(70.0f, -135.0f, 0.0f)}) {
    cam.klCamera->transform().SetEulerAngles(cameraEuler);
    Application::Step(kFrame);
    // The order of the product matters: the effect's own turn is applied first and the camera's
    // rotation after it. Swapping them gives another rotation once both are non-trivial.
    EXPECT_LT(DegreesBetween(effect.transform().rotation(), cam.klCamera->transform().rotation() * own), 0.01f)
        << "camera at " << cameraEuler.x << ", " << cameraEuler.y;
  }
}

TEST_F(SceneryTest, WorldPanelsAreDrawnWithTheWorldUiCameraWhileItLives) {
  Cam& cam = SpawnRig();
  // World-space panels in front of the rig's camera.
  const Transform& eye = cam.cameraWorldUI->transform();
  // Eight units straight ahead of the world UI camera, so a panel that is not laid out cannot be
  // explained by standing behind it.
  const glm::vec3 spot = eye.position() + eye.forward() * 8.0f;
  auto makePanel = [spot](const char* name) -> engine::RectTransform& {
    auto& panel = GameObject::Create(name);
    auto& rect = panel.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {100.0f, 40.0f};
    panel.AddComponent<engine::Canvas>().renderMode = engine::CanvasRenderMode::WorldSpace;
    panel.transform().SetPosition(spot);
    return rect;
  };
  engine::RectTransform& first = makePanel("PriceTag");
  engine::UiSystem::Layout();
  // No camera has been handed to the panel yet, so the layout pass leaves it out. This is the
  // baseline for the check after GetWorldSpaceCamera is added.
  EXPECT_FALSE(first.laidOut());

  first.gameObject().AddComponent<GetWorldSpaceCamera>();
  engine::UiSystem::Layout();
  EXPECT_TRUE(first.laidOut());

  // Destroyed at once rather than at the end of a frame, since the next layout pass follows
  // without a step. A new panel is used because the first has already been laid out.
  engine::DestroyImmediate(cam.cameraWorldUI->gameObject());
  engine::RectTransform& later = makePanel("LaterTag");
  engine::UiSystem::Layout();
  EXPECT_FALSE(later.laidOut());
}

TEST_F(SceneryTest, WorldCameraWithoutACanvasIsReported) {
  SpawnRig();
  GameObject::Create("Loose").AddComponent<GetWorldSpaceCamera>();
  // The error is expected as soon as the component is added; no frame is run in between.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Loose"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Canvas"), std::string::npos) << errors[0];
}

TEST_F(SceneryTest, RandomTreeStaysInSizeAndTurnsOnlyAboutItsOwnUp) {
  auto& tree = GameObject::Create("Tree");
  // The tilt sets the tree's own up apart from the world's. A turn about the world's vertical
  // would swing the up vector and fail the check in the loop.
  tree.transform().SetEulerAngles({15.0f, 0.0f, 0.0f});  // growing on a slope
  const glm::vec3 up = tree.transform().up();
  auto& randomiser = tree.AddComponent<RandomTreeSizeRot>();
  // Starting values outside the expected range at either end: a first draw of 0.6 replaces both.
  float smallest = 1.0f, largest = 0.0f;
  for (int i = 0; i < 200; ++i) {
    randomiser.RandomSizeAndRotation();
    const glm::vec3 scale = tree.transform().localScale();
    ASSERT_EQ(scale.x, scale.y);
    ASSERT_EQ(scale.x, scale.z);
    smallest = glm::min(smallest, scale.x);
    largest = glm::max(largest, scale.x);
    ASSERT_LT(glm::length(tree.transform().up() - up), 1e-4f) << "draw " << i;
  }
  EXPECT_GE(smallest, RandomTreeSizeRot::MIN_SIZE);
  EXPECT_LE(largest, RandomTreeSizeRot::MAX_SIZE);
  // Staying within the limits is not enough, as a constant size would do that too. Over 200 draws
  // the sizes must also spread below 0.45 and above 0.75.
  EXPECT_LT(smallest, 0.45f);
  EXPECT_GT(largest, 0.75f);
}
