#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/AppRunner.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/EngineModule.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

/// Counts what the loop does to a component: frames updated and quits seen.
class LoopProbe : public Behaviour {
public:
  int updates = 0;
  int quits = 0;
  void Update() override { ++updates; }
  void OnApplicationQuit() override { ++quits; }
};

class AppRunnerTest : public testing_support::EngineTest {
protected:
  static RunSettings Headless(double seconds) {
    RunSettings settings;
    settings.headless = true;
    settings.seconds = seconds;
    return settings;
  }

  // Runs `runner` to its end with the hook recording every frame length.
  bool RunRecording(AppRunner& runner) {
    runner.SetFrameHook([this](float frame) { frames.push_back(frame); });
    return runner.Run();
  }

  std::vector<float> frames;
};

TEST_F(AppRunnerTest, HeadlessRunCoversTheAskedSecondsInFixedFramesThenQuits) {
  auto& probe = GameObject::Create("Probe").AddComponent<LoopProbe>();
  AppRunner runner;
  ASSERT_TRUE(runner.Start(Headless(0.5)));
  ASSERT_TRUE(RunRecording(runner));

  ASSERT_EQ(frames.size(), 30u);
  for (float f : frames) EXPECT_FLOAT_EQ(f, 1.0f / 60.0f);
  EXPECT_EQ(runner.frames(), 30);
  EXPECT_NEAR(runner.seconds(), 0.5, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 0.5, 1e-6);
  EXPECT_EQ(probe.updates, 30);
  EXPECT_EQ(probe.quits, 1);
  EXPECT_TRUE(Application::isQuitting());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AppRunnerTest, LastFrameIsCutToEndOnTheAskedSeconds) {
  auto settings = Headless(0.105);
  settings.headlessFrameSeconds = 0.02f;
  AppRunner runner;
  ASSERT_TRUE(runner.Start(settings));
  ASSERT_TRUE(RunRecording(runner));
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_NEAR(frames.back(), 0.005f, 1e-6f);
  EXPECT_NEAR(Time::unscaledTime(), 0.105, 1e-6);
}

TEST_F(AppRunnerTest, StoppedGameTimeStillEndsTheRun) {
  Time::SetTimeScale(0.0f);
  AppRunner runner;
  ASSERT_TRUE(runner.Start(Headless(1.0)));
  ASSERT_TRUE(RunRecording(runner));
  EXPECT_EQ(frames.size(), 60u);
  EXPECT_EQ(Time::time(), 0.0) << "a paused game must not advance game time";
}

TEST_F(AppRunnerTest, StopFromTheFrameHookEndsAfterThatFrame) {
  auto& probe = GameObject::Create("Probe").AddComponent<LoopProbe>();
  RunSettings settings;
  settings.headless = true;
  AppRunner runner;
  ASSERT_TRUE(runner.Start(settings));
  runner.SetFrameHook([&](float) {
    if (runner.frames() == 9) runner.Stop();
  });
  ASSERT_TRUE(runner.Run());
  EXPECT_EQ(runner.frames(), 10);
  EXPECT_EQ(probe.updates, 10);
  EXPECT_EQ(probe.quits, 1);
}

TEST_F(AppRunnerTest, HeadlessWindowSizeBecomesTheScreenSize) {
  auto settings = Headless(0.1);
  settings.windowSize = glm::ivec2(720, 1560);
  AppRunner runner;
  ASSERT_TRUE(runner.Start(settings));
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1560);
  EXPECT_TRUE(runner.renderer().headless());
  EXPECT_EQ(runner.window(), nullptr);
}

TEST_F(AppRunnerTest, CountsErrorsLoggedDuringTheRun) {
  AppRunner runner;
  ASSERT_TRUE(runner.Start(Headless(0.05)));
  runner.SetFrameHook([](float) { Debug::LogError("something went wrong"); });
  ASSERT_TRUE(runner.Run());
  EXPECT_EQ(runner.errorCount(), 3);
}

/// Remembers whether the renderer was still usable when the engine shut the module down.
class RendererUser : public EngineModule {
public:
  RendererUser(Renderer& renderer, bool& rendererAliveAtShutdown)
      : renderer_(renderer), alive_(rendererAliveAtShutdown) {}
  engine::ModuleOrder order() const override { return engine::ModuleOrder::Passive; }
  void Shutdown() override { alive_ = renderer_.initialized(); }

private:
  Renderer& renderer_;
  bool& alive_;
};

TEST_F(AppRunnerTest, ModulesAndScenesEndBeforeTheRenderer) {
  bool rendererAliveAtShutdown = false;
  Ref<GameObject> probe;
  {
    AppRunner runner;
    ASSERT_TRUE(runner.Start(Headless(0.1)));
    Modules::Add(std::make_unique<RendererUser>(runner.renderer(), rendererAliveAtShutdown));
    probe = GameObject::Create("Probe");
    ASSERT_TRUE(runner.Run());
  }
  EXPECT_TRUE(rendererAliveAtShutdown);
  EXPECT_EQ(Modules::Find<RendererUser>(), nullptr);
  EXPECT_EQ(probe, nullptr) << "the scene outlived the runner";
}

struct RefusedCase {
  const char* name;
  RunSettings settings;
  const char* expected;
};

RunSettings With(void (*change)(RunSettings&)) {
  RunSettings s;
  s.headless = true;
  s.seconds = 1.0;
  change(s);
  return s;
}

class AppRunnerRefusalTest : public AppRunnerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(AppRunnerRefusalTest, StartRefusesWithTheReason) {
  AppRunner runner;
  EXPECT_FALSE(runner.Start(GetParam().settings));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(GetParam().expected), std::string::npos) << errors[0];
  EXPECT_FALSE(runner.Run()) << "a refused runner must not run";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, AppRunnerRefusalTest,
    ::testing::Values(
        RefusedCase{"ScreenshotHeadless", With([](RunSettings& s) { s.screenshot = "shot.png"; }), "headless"},
        RefusedCase{"ScreenshotWithoutSeconds", With([](RunSettings& s) {
                      s.headless = false;
                      s.seconds.reset();
                      s.screenshot = "shot.png";
                    }), "seconds"},
        RefusedCase{"ZeroSeconds", With([](RunSettings& s) { s.seconds = 0.0; }), "seconds"},
        RefusedCase{"NegativeSpeed", With([](RunSettings& s) { s.speed = -2.0; }), "speed"},
        RefusedCase{"FlatWindow", With([](RunSettings& s) { s.windowSize = glm::ivec2(540, 0); }), "window size"},
        RefusedCase{"FrameLongerThanTheLargestStep",
                    With([](RunSettings& s) { s.headlessFrameSeconds = 0.5f; }), "frame length"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
