// The crowd's own velocity sampler scores and picks velocities as Detour's adaptive sampling
// does: the same situations, fed to both, give the same chosen velocity.
#include <DetourObstacleAvoidance.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "nav/VelocitySampler.hpp"

namespace {

struct Circle {
  float pos[3], vel[3], dvel[3];
  float rad;
};

struct Segment {
  float p[3], q[3];
};

struct Situation {
  const char* name;
  float vel[3];
  float dvel[3];
  std::vector<Circle> circles;
  std::vector<Segment> segments;
};

// An agent of radius 0.5 at the origin, at most 2.5 m/s fast.
constexpr float kRadius = 0.5f;
constexpr float kMaxSpeed = 2.5f;

std::vector<Situation> Situations() {
  return {
      {"nothing about", {2.5f, 0, 0}, {2.5f, 0, 0}, {}, {}},
      {"head on", {2.5f, 0, 0}, {2.5f, 0, 0}, {{{3, 0, 0.05f}, {-2.5f, 0, 0}, {-2.5f, 0, 0}, 0.5f}}, {}},
      {"crossing from the right",
       {2.5f, 0, 0},
       {2.5f, 0, 0},
       {{{2, 0, -2}, {0, 0, 2.5f}, {0, 0, 2.5f}, 0.5f}},
       {}},
      {"overlapping and standing",
       {0, 0, 0},
       {1, 0, 1},
       {{{0.4f, 0, 0.3f}, {0, 0, 0}, {0, 0, 0}, 0.5f}},
       {}},
      {"a crowd ahead",
       {2, 0, 0.5f},
       {2.5f, 0, 0},
       {{{1.5f, 0, 0.2f}, {0.5f, 0, 0}, {1, 0, 0}, 0.5f},
        {{2, 0, -1}, {0, 0, 1}, {0, 0, 1}, 0.4f},
        {{1, 0, 1.2f}, {-1, 0, 0}, {-1, 0, 0}, 0.6f},
        {{-1, 0, 0}, {2.5f, 0, 0}, {2.5f, 0, 0}, 0.5f}},
       {}},
      {"a wall across the way", {2.5f, 0, 0}, {2.5f, 0, 0}, {}, {{{1.5f, 0, -3}, {1.5f, 0, 3}}}},
      {"touching a wall, wanting into it",
       {0, 0, 0},
       {0, 0, -2},
       {},
       {{{-3, 0, -0.005f}, {3, 0, -0.005f}}}},
      {"a neighbour beside a wall",
       {2.5f, 0, 0},
       {2.5f, 0, 0},
       {{{2, 0, 0.6f}, {-1, 0, 0}, {-1, 0, 0}, 0.5f}},
       {{{0, 0, -1}, {5, 0, -1}}, {{3, 0, -1}, {3, 0, 2}}}},
  };
}

struct Pattern {
  unsigned char divs, rings, depth;
};

TEST(VelocitySamplerTest, ChoosesAsDetoursAdaptiveSampling) {
  // The fans the avoidance qualities use, one to three rings, one to three refinements. Fans of
  // an even number of directions are left out: Detour's pattern for them has one direction per
  // ring it never writes, so its choice there depends on whatever was in memory.
  const Pattern patterns[] = {{5, 2, 2}, {5, 2, 1}, {7, 2, 3}, {7, 3, 3}};
  std::unique_ptr<dtObstacleAvoidanceQuery, void (*)(dtObstacleAvoidanceQuery*)> reference(
      dtAllocObstacleAvoidanceQuery(), dtFreeObstacleAvoidanceQuery);
  ASSERT_TRUE(reference->init(engine::VelocitySampler::kMaxCircles, engine::VelocitySampler::kMaxSegments));
  engine::VelocitySampler ours;
  const float pos[3] = {0, 0, 0};
  for (const Pattern& pattern : patterns) {
    dtObstacleAvoidanceParams params{};
    params.velBias = 0.4f;
    params.weightDesVel = 2.0f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = 2.5f;
    params.gridSize = 33;
    params.adaptiveDivs = pattern.divs;
    params.adaptiveRings = pattern.rings;
    params.adaptiveDepth = pattern.depth;
    for (const Situation& s : Situations()) {
      SCOPED_TRACE(testing::Message() << s.name << ", " << int(pattern.divs) << " divisions, "
                                      << int(pattern.rings) << " rings, depth "
                                      << int(pattern.depth));
      reference->reset();
      ours.Reset();
      for (const Circle& c : s.circles) {
        reference->addCircle(c.pos, c.rad, c.vel, c.dvel);
        ours.AddCircle(c.pos, c.rad, c.vel, c.dvel);
      }
      for (const Segment& g : s.segments) {
        reference->addSegment(g.p, g.q);
        ours.AddSegment(g.p, g.q);
      }
      float expected[3];
      float got[3];
      reference->sampleVelocityAdaptive(pos, kRadius, kMaxSpeed, s.vel, s.dvel, expected, &params);
      ours.Sample(pos, kRadius, kMaxSpeed, s.vel, s.dvel, got, params);
      EXPECT_NEAR(got[0], expected[0], 1e-3f);
      EXPECT_NEAR(got[2], expected[2], 1e-3f);
      EXPECT_EQ(got[1], 0.0f);
    }
  }
}

}  // namespace
