/*
 * Checks that overlap and ray queries work on the ground plane, with heights and vertical slopes
 * left out. SetUp lays out one small yard and runs a step, which places the colliders for the
 * queries to find. Two table-driven tests ask questions of that unchanged yard, and the last one
 * moves, adds and disables colliders to show when a query notices.
 */
#include <cmath>
#include <limits>
#include <optional>

#include "PhysicsTestSupport.hpp"
#include "engine/physics/Physics.hpp"

using namespace engine;
using namespace physics_test;

namespace {

using Names = std::vector<std::string>;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

/// A small yard seen from above (x right, z up):
///
///              Zone (trigger, r 1 at z 5)
///   Crate      Keeper (kinematic, r 0.5)      Fence (box 1 x 4 at x 5)
///              Gone (disabled, r 1 at z -5)
class ColliderQueries : public PhysicsTest {
protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // The order of creation matters: the overlap cases expect their names in the order Fence,
    // Zone, Keeper, Crate.
    Box(Make("Fence", {5, 0, 0}, BodyKind::None), {1, 1, 4}, false);
    Sphere(Make("Zone", {0, 0, 5}, BodyKind::None), 1.0f, true);
    Sphere(Make("Keeper", {0, 0, 0}, BodyKind::Kinematic), 0.5f, false);
    Box(Make("Crate", {-5, 0, 0}, BodyKind::Dynamic), {2, 1, 2}, false);
    Sphere(Make("Gone", {0, 0, -5}, BodyKind::None), 1.0f, false).SetEnabled(false);
    // Without this step the queries would not find the yard, as colliders are placed by a step.
    Steps(1);
  }

  // Turns the colliders found into names, keeping their order, so that a case can compare both
  // content and order.
  static Names Overlap(glm::vec3 center, float radius, QueryTriggers triggers) {
    Names names;
    for (const Ref<Collider>& c : Physics::OverlapSphere(center, radius, triggers))
      names.push_back(c->name());
    return names;
  }
};

struct OverlapCase {
  const char* what;
  glm::vec3 center;
  float radius;
  QueryTriggers triggers;
  Names expected;
};

struct RayCase {
  const char* what;
  glm::vec3 origin, direction;
  float maxDistance;
  QueryTriggers triggers;
  // Empty means that the ray must miss; distance and normal are then not looked at.
  std::optional<std::string> hit;
  float distance = 0.0f;
  glm::vec3 normal{0.0f};
};

constexpr float kFar = std::numeric_limits<float>::infinity();
constexpr auto kAll = QueryTriggers::Collide;
constexpr auto kSolid = QueryTriggers::Ignore;

}  // namespace

TEST_F(ColliderQueries, OverlapSphereFindsTheOutlinesTheCircleMeetsInEnableOrder) {
  // The fence's near side is at x = 4.5, which a radius of 4.6 just reaches. From x = 2.5 the
  // keeper and the fence are both 2 m away, between 1.9 and 2.1. The fence's corner at (4.5, 2)
  // lies about 0.85 from (3.9, 2.6), between 0.8 and 0.9.
  const std::vector<OverlapCase> cases = {
      {"small circle on the keeper", {0, 0, 0}, 0.1f, kAll, {"Keeper"}},
      {"height is ignored", {0, 10, 0}, 0.1f, kAll, {"Keeper"}},
      {"reaches every outline", {0, 0, 0}, 4.6f, kAll, {"Fence", "Zone", "Keeper", "Crate"}},
      {"triggers ignored", {0, 0, 0}, 4.6f, kSolid, {"Fence", "Keeper", "Crate"}},
      {"just short of keeper and fence", {2.5f, 0, 0}, 1.9f, kAll, {}},
      {"just over keeper and fence", {2.5f, 0, 0}, 2.1f, kAll, {"Fence", "Keeper"}},
      // The circle's box meets the fence's box, but the circle misses the fence's corner.
      {"off the fence corner", {3.9f, 0, 2.6f}, 0.8f, kAll, {}},
      {"onto the fence corner", {3.9f, 0, 2.6f}, 0.9f, kAll, {"Fence"}},
      {"a disabled collider is not there", {0, 0, -5}, 0.5f, kAll, {}},
      {"zero radius inside a collider", {-5, 0, 0}, 0.0f, kAll, {"Crate"}},
      {"negative radius", {0, 0, 0}, -1.0f, kAll, {}},
      {"radius not a number", {0, 0, 0}, kNaN, kAll, {}},
      {"centre not a number", {kNaN, 0, 0}, 1.0f, kAll, {}},
  };
  for (const OverlapCase& c : cases)
    EXPECT_EQ(Overlap(c.center, c.radius, c.triggers), c.expected) << c.what;
}

TEST_F(ColliderQueries, RaycastReportsTheNearestOutlineAlongTheGround) {
  // From x = 2 the fence's side at 4.5 is 2.5 away and the keeper's edge at 0.5 is 1.5 away. A
  // collider that holds the ray's start is passed over, so from the keeper's centre the fence is
  // met at 4.5. A ray pointing straight down has no direction along the ground and misses.
  const std::vector<RayCase> cases = {
      {"to the fence", {2, 0, 0}, {1, 0, 0}, kFar, kAll, "Fence", 2.5f, {-1, 0, 0}},
      {"back to the keeper", {2, 0, 0}, {-1, 0, 0}, kFar, kAll, "Keeper", 1.5f, {1, 0, 0}},
      {"keeper before crate", {-2, 0, 0}, {1, 0, 0}, kFar, kAll, "Keeper", 1.5f, {-1, 0, 0}},
      {"the fence is beyond reach", {2, 0, 0}, {1, 0, 0}, 2.4f, kAll, std::nullopt},
      {"the fence just within reach", {2, 0, 0}, {1, 0, 0}, 2.6f, kAll, "Fence", 2.5f, {-1, 0, 0}},
      {"a trigger stops the ray", {0, 0, 2}, {0, 0, 1}, kFar, kAll, "Zone", 2.0f, {0, 0, -1}},
      {"triggers ignored", {0, 0, 2}, {0, 0, 1}, kFar, kSolid, std::nullopt},
      {"starting inside the keeper", {0, 0, 0}, {1, 0, 0}, kFar, kAll, "Fence", 4.5f, {-1, 0, 0}},
      {"height and slope are ignored", {2, 3, 0}, {1, 5, 0}, kFar, kAll, "Fence", 2.5f, {-1, 0, 0}},
      {"a disabled collider is not there", {0, 0, -2}, {0, 0, -1}, kFar, kAll, std::nullopt},
      {"straight down", {0, 5, 0}, {0, -1, 0}, kFar, kAll, std::nullopt},
      {"zero reach", {2, 0, 0}, {1, 0, 0}, 0.0f, kAll, std::nullopt},
      {"direction not a number", {2, 0, 0}, {kNaN, 0, 0}, kFar, kAll, std::nullopt},
  };
  for (const RayCase& c : cases) {
    // A fresh hit for each case, so the check after a miss cannot see a collider from an earlier
    // one.
    RaycastHit hit;
    const bool met = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.triggers);
    // Stops the test on a mismatch, since the lines below dereference both the expected name and
    // the collider.
    ASSERT_EQ(met, c.hit.has_value()) << c.what;
    if (!met) {
      EXPECT_FALSE(hit.collider) << c.what << ": a miss leaves the hit alone";
      continue;
    }
    EXPECT_EQ(hit.collider->name(), *c.hit) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
    // Distance is measured along the ground, so the slope is removed before normalizing. Misses
    // have already been skipped, which keeps the vertical and not-a-number directions out of here.
    const glm::vec3 along = glm::normalize(glm::vec3(c.direction.x, 0, c.direction.z));
    // The point keeps the height of the ray's start: from (2, 3, 0) the fence is met at (4.5, 3,
    // 0).
    const glm::vec3 point = c.origin + along * c.distance;
    EXPECT_NEAR(glm::distance(hit.point, point), 0.0f, 1e-4f) << c.what;
    EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, 1e-4f) << c.what;
  }
}

// Queries answer from the last fixed step, as the trigger callbacks do: what changed since is
// seen once the next step has placed it, except that a collider switched off is gone at once.
TEST_F(ColliderQueries, SeeTheCollidersAsTheLastStepPlacedThem) {
  // Made after the step in SetUp, so the post is not yet placed when the first queries run.
  GameObject& post = Make("Post", {0, 0, 10}, BodyKind::None);
  Sphere(post, 0.5f, false);
  GameObject& keeper = *Scene::Find("Keeper");
  keeper.transform().SetPosition({0, 0, 12});
  EXPECT_EQ(Overlap({0, 0, 10}, 0.1f, kAll), Names{});
  EXPECT_EQ(Overlap({0, 0, 12}, 0.1f, kAll), Names{});
  EXPECT_EQ(Overlap({0, 0, 0}, 0.1f, kAll), Names{"Keeper"});
  Steps(1);
  EXPECT_EQ(Overlap({0, 0, 10}, 0.1f, kAll), Names{"Post"});
  EXPECT_EQ(Overlap({0, 0, 12}, 0.1f, kAll), Names{"Keeper"});
  EXPECT_EQ(Overlap({0, 0, 0}, 0.1f, kAll), Names{});
  // No step follows, so the two queries below show that disabling takes effect at once.
  post.GetComponent<SphereCollider>()->SetEnabled(false);
  EXPECT_EQ(Overlap({0, 0, 10}, 0.1f, kAll), Names{});
  RaycastHit hit;
  // The post's near side at z = 9.5 would be 1.5 away, within reach; the keeper's at 11.5 is 3.5
  // away, beyond it. A miss therefore comes from the disabled post alone.
  EXPECT_FALSE(Physics::Raycast({0, 0, 8}, {0, 0, 1}, hit, 1.9f));
}
