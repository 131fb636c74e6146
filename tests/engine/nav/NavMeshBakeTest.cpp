/*
 * Checks what becomes of authored ground and obstacles when the navmesh is built from them.
 * Unusable ground must give an error and an empty mesh that answers queries with false, while an
 * unusable obstacle is reported and left out. Ground made of triangles must be walkable in just
 * that shape. The last test loads a park from a scene file and compares its component fields with
 * the expected values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "NavTestScene.hpp"
#include "engine/app/Application.hpp"
#include "engine/data/Resources.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/time/Time.hpp"

using namespace engine;
using testing_support::NavTest;

namespace {

struct BadGround {
  std::string name;
  std::vector<glm::vec3> triangles;  // empty: no walkable at all
  std::string complaint;             // a word the first error must contain
};

class BadGroundTest : public NavTest, public testing::WithParamInterface<BadGround> {};

}  // namespace

TEST_P(BadGroundTest, GivesAnErrorAndAnEmptyNavmeshOnWhichAgentsStayStill) {
  const BadGround& c = GetParam();
  if (!c.triangles.empty()) {
    NavWalkable& ground = Ground(1.0f);
    // The triangles take the place of the square that Ground set up.
    ground.triangles = c.triangles;
  }
  NavMeshAgent& agent = Agent({1, 0, 1});
  Application::Advance(1.0f, Time::fixedDeltaTime);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find(c.complaint), std::string::npos) << errors.front();
  EXPECT_TRUE(NavMesh::IsEmpty());

  // Counted after the first report, so the failing queries and the further second of steps below
  // must add nothing.
  const std::size_t logged = errors.size();
  EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
  std::vector<glm::vec3> corners;
  EXPECT_FALSE(NavMesh::CalculatePath({1, 0, 1}, {5, 0, 5}, corners));
  glm::vec3 hit;
  EXPECT_FALSE(NavMesh::SamplePosition({1, 0, 1}, 10.0f, hit));
  Application::Advance(1.0f, Time::fixedDeltaTime);
  // Exact equality: with no mesh to be put on, the agent must not be shifted at all.
  EXPECT_EQ(agent.transform().position(), glm::vec3(1, 0, 1));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(errors.size(), logged) << "reported once, not every step";
}

// The upright triangle has an area, but none seen from above. The narrow one is 50 m long and at
// most 0.4 m deep, so nothing is left of it once agents keep 0.5 m from its edges.
INSTANTIATE_TEST_SUITE_P(
    Nav, BadGroundTest,
    testing::Values(
        BadGround{"NoWalkable", {}, "no usable walkable"},
        BadGround{"ZeroAreaTriangle", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, "no area"},
        BadGround{"CollinearTriangle", {{0, 0, 0}, {5, 0, 5}, {10, 0, 10}}, "no area"},
        BadGround{"UprightTriangle", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, "no area"},
        BadGround{"PartTriangle", {{0, 0, 0}, {10, 0, 0}}, "whole number of triangles"},
        BadGround{"NonFiniteCorner",
                  {{0, 0, 0}, {10, 0, 0}, {0, 0, std::numeric_limits<float>::quiet_NaN()}},
                  "non-finite"},
        BadGround{"NarrowerThanAnAgent", {{0, 0, 0}, {50, 0, 0}, {0, 0, 0.4f}}, "empty"}),
    [](const auto& info) { return info.param.name; });

TEST_F(NavTest, BadObstacleIsReportedOnceAndCarvesNothing) {
  Ground(40.0f);
  GameObject& wall = Wall({0, 0, 0}, {30, 1});
  wall.GetComponent<NavObstacle>()->size = glm::vec3(-1.0f);
  Application::Advance(0.5f, Time::fixedDeltaTime);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("positive"), std::string::npos) << errors[0];
  // 20 m is the straight way through the wall's place, so the bad obstacle left no hole.
  EXPECT_NEAR(PathLength({0, 0, -10}, {0, 0, 10}), 20.0f, 0.01f);
}

TEST_F(NavTest, TriangleGroundIsWalkableAndNothingElseIs) {
  // An L of two rectangles: the way from one arm to the other turns the corner.
  NavWalkable& ground = Ground(1.0f);
  // Two triangles make each rectangle: x 0 to 30 by z 0 to 6, then x 0 to 6 by z 6 to 30. They
  // touch along z = 6 without sharing a whole edge, and the mesh must still join them.
  ground.triangles = {{0, 0, 0},  {30, 0, 0}, {30, 0, 6},  {0, 0, 0},  {30, 0, 6}, {0, 0, 6},
                      {0, 0, 6},  {6, 0, 6},  {6, 0, 30},  {0, 0, 6},  {6, 0, 30}, {0, 0, 30}};
  std::vector<glm::vec3> corners;
  // No step has run since the ground was made, so the query itself has to take it into account.
  ASSERT_TRUE(NavMesh::CalculatePath({28, 0, 3}, {3, 0, 28}, corners));
  // Start, at least one bend, and end.
  EXPECT_GE(corners.size(), 3u);
  glm::vec3 hit;
  EXPECT_FALSE(NavMesh::SamplePosition({20, 0, 20}, 1.0f, hit)) << "outside the L";
  EXPECT_TRUE(NavMesh::SamplePosition({20, 0, 3}, 1.0f, hit));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NavTest, SceneFilesAuthorTheNavComponents) {
  Resources::SetRoot(std::filesystem::path(MENAGERIE_TEST_FIXTURES) / "nav" / "Resources");
  const GameObject* park = Resources::Load("Parks/SmallPark");
  ASSERT_NE(park, nullptr) << errors.front();
  GameObject& live = Instantiate(*park);
  const auto* agent = live.GetComponentInChildren<NavMeshAgent>();
  const NavMeshAgent* keeper = nullptr;
  // The keeper is picked by name; the first agent found is expected to be the other one, with the
  // default steering.
  for (const NavMeshAgent* a : live.GetComponentsInChildren<NavMeshAgent>())
    if (a->name() == "Keeper") keeper = a;
  const auto* obstacle = live.GetComponentInChildren<NavObstacle>();
  const auto* ground = live.GetComponentInChildren<NavWalkable>();
  // Stops here if something was not found, because the checks below dereference all four.
  ASSERT_TRUE(agent && keeper && obstacle && ground);
  EXPECT_FLOAT_EQ(agent->speed, 5.0f);
  EXPECT_FLOAT_EQ(agent->stoppingDistance, 1.5f);
  EXPECT_FLOAT_EQ(agent->radius, 0.4f);
  // Left out of the file, the steering settings keep their defaults.
  EXPECT_EQ(agent->obstacleAvoidanceType, ObstacleAvoidanceType::Medium);
  EXPECT_EQ(agent->avoidancePriority, 50);
  EXPECT_TRUE(agent->autoBraking && agent->updatePosition && agent->updateRotation);
  EXPECT_EQ(keeper->obstacleAvoidanceType, ObstacleAvoidanceType::High);
  EXPECT_EQ(keeper->avoidancePriority, 10);
  EXPECT_FALSE(keeper->autoBraking || keeper->updatePosition || keeper->updateRotation);
  EXPECT_EQ(obstacle->shape, NavObstacleShape::Cylinder);
  EXPECT_FLOAT_EQ(obstacle->radius, 2.0f);
  EXPECT_EQ(ground->size, glm::vec2(30, 20));
  // The cylinder stands between the two ends of the park.
  EXPECT_GT(PathLength({-10, 0, 0}, {10, 0, 0}), 20.5f);
}
