// The crowd's neighbour search against looking at every other agent: each walking agent lists the
// nearest six within its range, by distance and then index, whether the crowd stands sparse or
// packed, whether the search takes the whole block of cells round the agent or narrows its rows,
// and for neighbours right at the edge of the range on the edge of a cell.
#include <DetourCrowd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "NavTestScene.hpp"
#include "engine/nav/NavMesh.hpp"
#include "nav/CrowdSim.hpp"
#include "nav/NavWorkers.hpp"

using testing_support::NavTest;

namespace {

constexpr float kCrowdRadius = 0.5f;

struct Spot {
  float x, z, range;
};

struct NeighbourCase {
  const char* name;
  std::vector<Spot> spots;
};

// `count` agents scattered over a square of `side` metres, each with a range between the two.
std::vector<Spot> Scatter(int count, float side, float nearRange, float farRange, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> at(-side * 0.5f, side * 0.5f);
  std::uniform_real_distribution<float> range(nearRange, farRange);
  std::vector<Spot> spots;
  for (int i = 0; i < count; ++i) spots.push_back({at(random), at(random), range(random)});
  return spots;
}

// Rows and columns 1.25 m apart with that range: every agent's four nearest lie exactly at its
// range, and in the grid's one-metre cells every fourth row and column on a cell's edge.
std::vector<Spot> Lattice() {
  std::vector<Spot> spots;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j)
      spots.push_back({-5.0f + 1.25f * static_cast<float>(i), -5.0f + 1.25f * static_cast<float>(j),
                       1.25f});
  return spots;
}

// The nearest six of agent `self` among all, as the crowd orders them.
std::vector<std::pair<float, int>> NearestSix(const engine::CrowdSim& crowd,
                                              const std::vector<std::vector<float>>& at, int self) {
  const dtCrowdAgent& ag = *crowd.getAgent(self);
  std::vector<std::pair<float, int>> near;
  for (int other = 0; other < static_cast<int>(at.size()); ++other) {
    if (other == self) continue;
    const auto& p = at[static_cast<std::size_t>(self)];
    const auto& q = at[static_cast<std::size_t>(other)];
    const float dx = p[0] - q[0];
    const float dz = p[2] - q[2];
    const float distSqr = dx * dx + dz * dz;
    const float heights = ag.params.height * 0.5f + crowd.getAgent(other)->params.height * 0.5f;
    if (distSqr > ag.params.collisionQueryRange * ag.params.collisionQueryRange ||
        std::fabs(p[1] - q[1]) >= heights)
      continue;
    near.emplace_back(distSqr, other);
  }
  std::sort(near.begin(), near.end());
  if (near.size() > DT_CROWDAGENT_MAX_NEIGHBOURS) near.resize(DT_CROWDAGENT_MAX_NEIGHBOURS);
  return near;
}

}  // namespace

TEST_F(NavTest, CrowdListsTheNearestSixWithinEachAgentsRangeAsLookingAtEveryOneWould) {
  const std::vector<NeighbourCase> cases = {
      {"sparse, a step's reach", Scatter(120, 36.0f, 1.0f, 1.4f, 7)},
      {"packed, avoidance's reach", Scatter(150, 9.0f, 3.5f, 4.5f, 11)},
      {"ranges from under a cell to several", Scatter(150, 16.0f, 0.3f, 6.0f, 23)},
      {"neighbours at the edge of the range on cell edges", Lattice()},
  };
  Ground(48.0f);
  ASSERT_TRUE(engine::NavMesh::Bake());
  engine::NavWorkers serial(1);
  for (const NeighbourCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::CrowdSim crowd;
    const int n = static_cast<int>(c.spots.size());
    ASSERT_TRUE(crowd.init(n, kCrowdRadius, engine::NavMesh::detourNavMesh()));
    for (const Spot& s : c.spots) {
      dtCrowdAgentParams params{};
      params.radius = kCrowdRadius;
      params.height = 2.0f;
      params.maxAcceleration = 8.0f;
      params.maxSpeed = 3.5f;
      params.collisionQueryRange = s.range;
      const float pos[3] = {s.x, 0.0f, s.z};
      ASSERT_GE(crowd.addAgent(pos, &params), 0);
    }
    // The second step starts its search from the lists of the first, the overlaps it resolved
    // having moved the agents on.
    for (int step = 0; step < 2; ++step) {
      std::vector<std::vector<float>> at;
      for (int i = 0; i < n; ++i) {
        const float* p = crowd.getAgent(i)->npos;
        at.push_back({p[0], p[1], p[2]});
      }
      crowd.update(testing_support::kStep, serial);
      for (int i = 0; i < n; ++i) {
        const dtCrowdAgent& ag = *crowd.getAgent(i);
        std::vector<std::pair<float, int>> listed;
        for (int j = 0; j < ag.nneis; ++j) listed.emplace_back(ag.neis[j].dist, ag.neis[j].idx);
        ASSERT_EQ(listed, NearestSix(crowd, at, i))
            << "agent " << i << " at " << at[static_cast<std::size_t>(i)][0] << ", "
            << at[static_cast<std::size_t>(i)][2] << " in step " << step;
      }
    }
  }
}
