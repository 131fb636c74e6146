#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "NavTestScene.hpp"
#include "engine/app/Application.hpp"
#include "engine/time/Time.hpp"

using namespace engine;
using testing_support::NavTest;

namespace {

using testing_support::kStep;

struct FrameRate {
  const char* name;
  float fps;
};

class AgentFrameRateTest : public NavTest, public testing::WithParamInterface<FrameRate> {};

}  // namespace

// Fixed steps come every 20 ms, frames at their own pace: the drawn agent must still move in
// every frame, by about as much as the frame is long, and keep its time to the destination.
TEST_P(AgentFrameRateTest, WalkingAgentMovesEveryFrameByItsShare) {
  const float frame = 1.0f / GetParam().fps;
  Ground(100.0f);
  NavMeshAgent& agent = Agent({-30, 0, 0}, 4.0f);
  ASSERT_TRUE(agent.SetDestination({30, 0, 0}));
  Application::Advance(0.5f, frame);  // up to speed

  glm::vec3 last = agent.transform().position();
  float shortest = 1e9f;
  float longest = 0.0f;
  int frames = 0;
  const int limit = static_cast<int>(20.0f / frame);
  for (; frames < limit && agent.hasPath(); ++frames) {
    Application::Step(frame);
    const glm::vec3 now = agent.transform().position();
    if (agent.remainingDistance() > 2.0f) {  // cruising, before any braking
      shortest = std::min(shortest, Flat(now, last));
      longest = std::max(longest, Flat(now, last));
    }
    EXPECT_LE(now.x, 30.0f + 1e-3f) << "drawn past the destination in frame " << frames;
    last = now;
  }
  const float share = 4.0f * frame;
  EXPECT_GT(shortest, share * 0.9f) << "a frame in which the agent barely moved";
  EXPECT_LT(longest, share * 1.1f) << "a frame in which the agent caught up";
  EXPECT_FALSE(agent.hasPath()) << "never arrived";
  // 60 m at 4 m/s, and half a second more for braking over the last metre.
  EXPECT_NEAR(0.5f + static_cast<float>(frames) * frame, 15.5f, 0.15f);
  EXPECT_LT(Flat(agent.transform().position(), {30, 0, 0}), 0.1f);

  // At rest the drawn pose settles on the simulated one.
  Application::Advance(0.5f, frame);
  EXPECT_LT(Flat(agent.transform().position(), agent.nextPosition()), 1e-4f);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Nav, AgentFrameRateTest,
                         testing::Values(FrameRate{"Fps30", 30.0f}, FrameRate{"Fps60", 60.0f},
                                         FrameRate{"Fps144", 144.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, GrowingTheCrowdKeepsWalkersOnTheirWay) {
  Ground(100.0f);
  std::vector<NavMeshAgent*> walkers;
  for (int i = 0; i < 40; ++i) {
    NavMeshAgent& a = Agent({-45.0f, 0, -40.0f + 2.0f * static_cast<float>(i)});
    ASSERT_TRUE(a.SetDestination({45.0f, 0, a.transform().position().z}));
    walkers.push_back(&a);
  }
  Application::Advance(1.0f, kStep);
  for (const NavMeshAgent* a : walkers) ASSERT_NEAR(glm::length(a->velocity()), 3.5f, 0.05f);

  // More than the crowd was made for join at once: it is made larger under the walkers.
  for (int i = 0; i < 80; ++i) Agent({-40.0f + static_cast<float>(i), 0, 45.0f});
  Application::Step(kStep);
  for (const NavMeshAgent* a : walkers) {
    EXPECT_NEAR(glm::length(a->velocity()), 3.5f, 0.05f) << "kept walking";
    EXPECT_FALSE(a->pathPending()) << "its path was kept, not planned again";
    EXPECT_TRUE(a->hasPath());
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}
