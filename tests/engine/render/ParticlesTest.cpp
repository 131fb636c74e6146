/*
 * Runs particle effects inside a headless engine, stepping game time and checking how many
 * particles are alive, when the owning object goes away and how many draw calls a frame takes.
 * MakeEffect gives the tests effects with a fixed half-second lifetime, so end times and live
 * counts can be worked out by hand. Each test sets its fields before the first step, then lets
 * Application advance or reads the stats that Frame returns. The parameterised suites repeat one
 * body over several effects or shapes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RenderTestSupport.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/ModelLibrary.hpp"
#include "engine/render/Particles.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

using testing_support::kFrame;

// An effect whose particles all live exactly half a second and fly straight.
template <class Effect>
Effect& MakeEffect() {
  // Every call creates its own object, so an effect that removes its object when done takes
  // nothing else with it.
  auto& e = GameObject::Create("Effect").AddComponent<Effect>();
  // Equal minimum and maximum leave no random spread; the end times in EndCase count on exactly
  // 0.5 s, and tests that need longer flights overwrite both fields.
  e.lifetimeMin = e.lifetimeMax = 0.5f;
  e.speedMin = e.speedMax = 1.0f;
  e.gravity = 0.0f;
  return e;
}

class ParticlesTest : public render_test::RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A fixed seed keeps whatever the effects draw at random the same from run to run.
    Random::InitState(5);
    MakeCamera({0.0f, 4.0f, -8.0f}, {0.0f, 1.0f, 0.0f});
  }
};

struct EndCase {
  std::string name;
  // A factory rather than an effect, because the case values are built outside a running test; the
  // object may only be created after SetUp has prepared the engine.
  std::function<ParticleEffect&()> make;
  // Counted from the first step: start delay or emission duration plus the 0.5 s lifetime.
  float endsAfter;  // seconds of game time until the last particle dies
};

}  // namespace

class ParticleEnd : public ParticlesTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ParticleEnd, EffectsRemoveTheirObjectOnceTheLastParticleDies) {
  ParticleEffect& effect = GetParam().make();
  // The Ref is taken while the object lives, since the plain reference to the effect must not be
  // used after removal. Past the second Advance only this handle is checked.
  Ref<GameObject> object = &effect.gameObject();
  // Stops three frames short of the end, then runs four more, so the removal has to fall in a
  // narrow window around endsAfter: not early, and at most about one frame late.
  Application::Advance(GetParam().endsAfter - 3 * kFrame, kFrame);
  // An assertion, not an expectation: if the object were already gone, the next lines would read a
  // destroyed effect.
  ASSERT_TRUE(object);
  EXPECT_GT(effect.particleCount(), 0) << "still flying";
  EXPECT_FALSE(effect.isDone());
  Application::Advance(4 * kFrame, kFrame);
  EXPECT_FALSE(object) << "gone once done";
}

INSTANTIATE_TEST_SUITE_P(
    Effects, ParticleEnd,
    ::testing::Values(EndCase{"Burst", []() -> ParticleEffect& { return MakeEffect<ParticleBurst>(); }, 0.5f},
                      EndCase{"DelayedBurst",
                              []() -> ParticleEffect& {
                                // The delay shifts the whole flight: 0.3 s of waiting plus 0.5 s
                                // of life gives 0.8 s.
                                auto& b = MakeEffect<ParticleBurst>();
                                b.delay = 0.3f;
                                return b;
                              },
                              0.8f},
                      EndCase{"TimedFountain",
                              []() -> ParticleEffect& {
                                // The last particle leaves at about 1.0 s and lives 0.5 s more,
                                // hence 1.5 s.
                                auto& f = MakeEffect<ParticleFountain>();
                                f.rate = 30.0f;
                                f.duration = 1.0f;
                                return f;
                              },
                              1.5f}),
    [](const auto& info) { return info.param.name; });

TEST_F(ParticlesTest, BurstWaitsForItsDelayThenThrowsItsCountAtOnce) {
  auto& burst = MakeEffect<ParticleBurst>();
  burst.count = 12;
  burst.delay = 0.3f;
  // The checks fall at 0.25 s, 0.35 s and 0.65 s: before the delay of 0.3 s, just after it, and
  // still before the particles die at about 0.8 s. A later last check would see the count drop.
  Application::Advance(0.25f, kFrame);
  EXPECT_EQ(burst.particleCount(), 0);
  Application::Advance(0.1f, kFrame);
  EXPECT_EQ(burst.particleCount(), 12);
  Application::Advance(0.3f, kFrame);
  EXPECT_EQ(burst.particleCount(), 12) << "nothing more is emitted";
}

TEST_F(ParticlesTest, FountainEmitsItsRateOverItsDuration) {
  auto& fountain = MakeEffect<ParticleFountain>();
  // Ten seconds outlast the 1.5 s run, so no particle dies and the live count equals the number
  // emitted.
  fountain.lifetimeMin = fountain.lifetimeMax = 10.0f;
  fountain.rate = 50.0f;
  fountain.duration = 1.0f;
  Application::Advance(0.5f, kFrame);
  // Half a second at 50 per second gives 25; one either way is allowed for where the frame
  // boundary falls. The final total of 50 must be exact.
  EXPECT_NEAR(fountain.particleCount(), 25, 1);
  Application::Advance(1.0f, kFrame);
  EXPECT_EQ(fountain.particleCount(), 50);
}

TEST_F(ParticlesTest, EndlessFountainRunsUntilStopped) {
  auto& fountain = MakeEffect<ParticleFountain>();
  fountain.rate = 20.0f;
  // A duration of zero means no end, not an empty emission.
  fountain.duration = 0.0f;
  Ref<GameObject> object = &fountain.gameObject();
  Application::Advance(3.0f, kFrame);
  ASSERT_TRUE(object);
  // The live count settles at rate times lifetime: 20 per second for 0.5 s is 10.
  EXPECT_NEAR(fountain.particleCount(), 10, 1) << "half a second of particles in the air";
  fountain.Stop();
  // Stop ends the emission but lets flying particles finish; 0.6 s covers the 0.5 s the youngest
  // still has to live.
  Application::Advance(0.6f, kFrame);
  EXPECT_FALSE(object);
}

TEST_F(ParticlesTest, KeptEffectWaitsForPlayToStartOver) {
  auto& burst = MakeEffect<ParticleBurst>();
  burst.count = 5;
  // Without this the object would be removed at about 0.5 s, and the reference used below would
  // dangle.
  burst.destroyWhenDone = false;
  Application::Advance(1.0f, kFrame);
  EXPECT_TRUE(burst.isDone());
  EXPECT_TRUE(burst.gameObject().IsAlive());
  burst.Play();
  Application::Step(kFrame);
  EXPECT_EQ(burst.particleCount(), 5);
}

struct DrawCase {
  std::string name;
  ParticleShape shape;
  bool lit;
};

class ParticleDraws : public ParticlesTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(ParticleDraws, AllParticlesOfAnEffectShareOneDraw) {
  auto& burst = MakeEffect<ParticleBurst>();
  burst.shape = GetParam().shape;
  burst.lit = GetParam().lit;
  burst.count = 40;
  burst.lifetimeMin = burst.lifetimeMax = 2.0f;
  // Copied, because Frame returns a reference to the module's own stats.
  const FrameStats stats = Frame();
  // All 40 particles count as instances of a single draw call, which lands in the lit or the unlit
  // counter depending on the flag.
  EXPECT_EQ(stats.instances, 40);
  EXPECT_EQ(stats.unlitDrawCalls, GetParam().lit ? 0 : 1);
  EXPECT_EQ(stats.litDrawCalls, GetParam().lit ? 1 : 0);
  EXPECT_EQ(stats.shadowDrawCalls, 0) << "particles cast no shadows";
  // The message is only evaluated when the expectation fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ParticleDraws,
                         ::testing::Values(DrawCase{"UnlitQuads", ParticleShape::Quad, false},
                                           DrawCase{"UnlitHearts", ParticleShape::Heart, false},
                                           DrawCase{"UnlitStars", ParticleShape::Star, false},
                                           DrawCase{"LitBanknotes", ParticleShape::Banknote, true},
                                           DrawCase{"LitCoins", ParticleShape::Coin, true},
                                           DrawCase{"LitCubes", ParticleShape::Cube, true},
                                           DrawCase{"UnlitPuffs", ParticleShape::Sphere, false},
                                           DrawCase{"UnlitConfetti", ParticleShape::Confetti, false},
                                           DrawCase{"LitSmileys", ParticleShape::Smiley, true},
                                           DrawCase{"UnlitFrownies", ParticleShape::Frowny, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ParticlesTest, ModelShapeDrawsEveryPartOfTheModelAndRefusesUnknownNames) {
  auto& keepers = MakeEffect<ParticleBurst>();
  keepers.shape = ParticleShape::Model;
  keepers.model = "Keeper";
  keepers.lit = true;
  keepers.count = 3;
  // Two seconds keep the particles alive through all the frames below, so zero draws at the end
  // come from the unknown model and not from an empty effect.
  keepers.lifetimeMin = keepers.lifetimeMax = 2.0f;
  const int parts = static_cast<int>(ModelLibrary::Find("Keeper")->parts.size());
  // The draw count follows the model's parts, not the particles: three particles still cost one
  // draw per part.
  EXPECT_EQ(Frame().litDrawCalls, parts);

  keepers.model = "NoSuchModel";
  // Two frames with the same bad name must leave one error, so the report is not repeated each
  // frame.
  Frame();
  Frame();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("NoSuchModel"), std::string::npos) << errors[0];
  EXPECT_EQ(Frame().litDrawCalls, 0);
}
