/*
 * Projects world points to pixels, turns pixels back into points and rays, and meets those rays
 * with ground, sphere and box, so that a tap is shown to reach the object drawn under it. The view
 * tests run for two screens and share one helper that sets the static screen size and then builds
 * the camera. A further test covers the choice of main camera, and a table checks the ray
 * functions alone with distances worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RenderTestSupport.hpp"
#include "engine/render/Ray.hpp"
#include "engine/core/Screen.hpp"

using namespace engine;

namespace {

struct ViewCase {
  std::string name;
  int width;
  int height;
  glm::vec3 eye;
  glm::vec3 target;
  float fieldOfView;
};

class CameraView : public render_test::RenderTest, public ::testing::WithParamInterface<ViewCase> {
protected:
  // The screen size is set first because pixel coordinates depend on it. It is static, so the size
  // stays in force after this returns.
  Camera& MakeViewCamera() {
    const ViewCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    Camera& camera = MakeCamera(c.eye, c.target);
    camera.fieldOfView = c.fieldOfView;
    return camera;
  }
};

// Checks the length of the difference, not each axis. A NaN in either point fails too, since it is
// not less than the tolerance.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance, const std::string& what) {
  EXPECT_LT(glm::length(a - b), tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                           << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace

TEST_P(CameraView, ScreenPointsSurviveTheRoundTripThroughTheWorld) {
  Camera& camera = MakeViewCamera();
  const float w = static_cast<float>(GetParam().width);
  const float h = static_cast<float>(GetParam().height);
  for (glm::vec2 fraction : {glm::vec2(0.5f, 0.5f), glm::vec2(0.0f, 0.0f), glm::vec2(1.0f, 1.0f),
                             glm::vec2(0.1f, 0.8f), glm::vec2(0.9f, 0.25f)}) {
    for (float depth : {0.5f, 7.0f, 80.0f}) {
      // The third component is the depth in world units; x and y are pixels. On the 800x600 screen
      // the fraction (0.1, 0.8) gives pixel (80, 480). The one tolerance covers both kinds of
      // unit.
      const glm::vec3 screen(fraction.x * w, fraction.y * h, depth);
      const glm::vec3 world = camera.ScreenToWorldPoint(screen);
      ExpectNear(camera.WorldToScreenPoint(world), screen, 0.05f, "screen point");
    }
  }
}

TEST_P(CameraView, ScreenAxesFollowTheCameraAxes) {
  Camera& camera = MakeViewCamera();
  // The camera looks at the target, so it must land mid-screen: (624, 1344) for the portrait case.
  // Its depth there is the distance from eye to target, sqrt(14² + 12²), about 18.44.
  const glm::vec3 centre = camera.WorldToScreenPoint(GetParam().target);
  EXPECT_NEAR(centre.x, GetParam().width * 0.5f, 0.05f);
  EXPECT_NEAR(centre.y, GetParam().height * 0.5f, 0.05f);
  EXPECT_NEAR(centre.z, glm::length(GetParam().target - GetParam().eye), 1e-3f);
  const Transform& t = camera.transform();
  const glm::vec3 right = camera.WorldToScreenPoint(GetParam().target + t.right());
  const glm::vec3 up = camera.WorldToScreenPoint(GetParam().target + t.up());
  EXPECT_GT(right.x, centre.x) << "the camera's right axis shows on the right of the screen";
  EXPECT_LT(up.y, centre.y) << "its up axis shows towards the top (smaller y)";
  EXPECT_LT(camera.WorldToScreenPoint(GetParam().eye - t.forward()).z, 0.0f) << "behind the camera";
}

TEST_P(CameraView, TapsOnScreenRayIntoTheObjectsShownThere) {
  Camera& camera = MakeViewCamera();
  const glm::vec3 ground(2.0f, 0.0f, 1.5f);
  const glm::vec3 ball(-1.5f, 1.0f, 0.5f);
  const glm::vec3 crate(1.0f, 0.5f, -2.0f);

  // Dropping the depth leaves just the pixel, as a tap would give. The ray then has to find the
  // distance again by meeting the ground at its default height.
  const Ray toGround = camera.ScreenPointToRay(glm::vec2(camera.WorldToScreenPoint(ground)));
  const auto groundHit = IntersectGround(toGround);
  ASSERT_TRUE(groundHit.has_value());
  ExpectNear(toGround.GetPoint(*groundHit), ground, 1e-2f, "ground tap");

  const Ray toBall = camera.ScreenPointToRay(glm::vec2(camera.WorldToScreenPoint(ball)));
  const auto ballHit = IntersectSphere(toBall, ball, 0.4f);
  ASSERT_TRUE(ballHit.has_value());
  // The hit lies where the ray enters the sphere, one radius from the centre, and not at the
  // centre itself.
  EXPECT_NEAR(glm::length(toBall.GetPoint(*ballHit) - ball), 0.4f, 1e-3f) << "the hit is on the surface";
  EXPECT_FALSE(IntersectSphere(toBall, crate, 0.4f).has_value());

  // The box is turned about the vertical axis. A ray aimed at its centre must hit at any yaw,
  // while the ray towards the ball must still miss.
  const glm::quat yaw = Transform::FromEuler({0.0f, 35.0f, 0.0f});
  const Ray toCrate = camera.ScreenPointToRay(glm::vec2(camera.WorldToScreenPoint(crate)));
  EXPECT_TRUE(IntersectBox(toCrate, crate, glm::vec3(1.0f), yaw).has_value());
  EXPECT_FALSE(IntersectBox(toBall, crate, glm::vec3(1.0f), yaw).has_value());
}

// One tall and one wide screen, with different fields of view and viewing sides, so swapped width
// and height or a mirrored axis cannot pass unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraView,
    ::testing::Values(ViewCase{"Portrait1248x2688", 1248, 2688, {0.0f, 14.0f, -10.0f}, {0.0f, 0.0f, 2.0f}, 50.0f},
                      ViewCase{"Landscape800x600", 800, 600, {6.0f, 9.0f, 8.0f}, {0.5f, 0.0f, -0.5f}, 70.0f}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

// ---- Which camera draws ------------------------------------------------------------------------

class MainCameraTest : public render_test::RenderTest {};

TEST_F(MainCameraTest, PrefersTheEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& plain = GameObject::Create("Plain").AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &plain) << "without a tagged camera the first one draws";
  // Created second on purpose to win by its tag and not by its place in the order.
  Camera& tagged = MakeCamera();
  EXPECT_EQ(Camera::main(), &tagged);
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &plain);
  // This switches off the owning object and leaves the component's own flag alone; either is
  // enough to rule a camera out.
  plain.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

// ---- Ray helpers -------------------------------------------------------------------------------

struct RayCase {
  std::string name;
  Ray ray;
  enum Shape { Ground, Sphere, Box } shape;
  // For Ground only y is read, as the height of the plane.
  glm::vec3 centre;
  glm::vec3 size;  // sphere: x is the radius
  float yawDegrees;
  bool hits;
  // Ignored when hits is false.
  float distance;
};

class RayHelpers : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayHelpers, GiveTheDistanceToTheFirstSurfaceAhead) {
  const RayCase& c = GetParam();
  std::optional<float> hit;
  switch (c.shape) {
    case RayCase::Ground: hit = IntersectGround(c.ray, c.centre.y); break;
    case RayCase::Sphere: hit = IntersectSphere(c.ray, c.centre, c.size.x); break;
    case RayCase::Box:
      hit = IntersectBox(c.ray, c.centre, c.size, Transform::FromEuler({0.0f, c.yawDegrees, 0.0f}));
      break;
  }
  // Stops here on a mismatch, so the optional is not read while empty.
  ASSERT_EQ(hit.has_value(), c.hits);
  if (c.hits) {
    EXPECT_NEAR(*hit, c.distance, 1e-4f);
  }
}

// Distances are in world units whatever the length of the direction: straight down from 5 with
// direction (0, -2, 0) gives 5, not 2.5. The slanted ray falls 3 for every 5 travelled, so from
// height 3 it goes 5. Box sizes are full widths, so a box of 2 seen from z = -5 is met at 4;
// turned by 45 degrees its corner reaches out sqrt(2), giving about 3.586. Starting inside a
// sphere or box counts as a hit at 0, and a zero direction is a miss.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayHelpers,
    ::testing::Values(
        RayCase{"GroundStraightDown", {{1, 5, 1}, {0, -2, 0}}, RayCase::Ground, {}, {}, 0, true, 5.0f},
        RayCase{"GroundAtHeight", {{0, 5, 0}, {0, -1, 0}}, RayCase::Ground, {0, 2, 0}, {}, 0, true, 3.0f},
        RayCase{"GroundSlanted", {{0, 3, 0}, {0, -3, 4}}, RayCase::Ground, {}, {}, 0, true, 5.0f},
        RayCase{"GroundParallel", {{0, 3, 0}, {1, 0, 0}}, RayCase::Ground, {}, {}, 0, false, 0},
        RayCase{"GroundBehind", {{0, 3, 0}, {0, 1, 0}}, RayCase::Ground, {}, {}, 0, false, 0},
        RayCase{"NoDirection", {{0, 3, 0}, {0, 0, 0}}, RayCase::Ground, {}, {}, 0, false, 0},
        RayCase{"SphereAhead", {{0, 0, -5}, {0, 0, 1}}, RayCase::Sphere, {0, 0, 0}, {1, 0, 0}, 0, true, 4.0f},
        RayCase{"SphereGrazedAside", {{1.5f, 0, -5}, {0, 0, 1}}, RayCase::Sphere, {}, {1, 0, 0}, 0, false, 0},
        RayCase{"SphereBehind", {{0, 0, 5}, {0, 0, 1}}, RayCase::Sphere, {}, {1, 0, 0}, 0, false, 0},
        RayCase{"SphereFromInside", {{0.2f, 0, 0}, {0, 0, 1}}, RayCase::Sphere, {}, {1, 0, 0}, 0, true, 0.0f},
        RayCase{"BoxAhead", {{0, 0, -5}, {0, 0, 1}}, RayCase::Box, {}, {2, 2, 2}, 0, true, 4.0f},
        RayCase{"BoxTurnedCornerFirst", {{0, 0, -5}, {0, 0, 1}}, RayCase::Box, {}, {2, 2, 2}, 45, true,
                5.0f - std::sqrt(2.0f)},
        RayCase{"BoxMissedAbove", {{0, 1.5f, -5}, {0, 0, 1}}, RayCase::Box, {}, {2, 2, 2}, 0, false, 0},
        RayCase{"BoxParallelOutside", {{0, 3, 0}, {1, 0, 0}}, RayCase::Box, {}, {2, 2, 2}, 0, false, 0},
        RayCase{"BoxFromInside", {{0.5f, 0, 0}, {1, 0, 0}}, RayCase::Box, {}, {2, 2, 2}, 0, true, 0.0f}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return info.param.name; });
