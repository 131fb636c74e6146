/*
 * Runs AppRunner headless and checks how long it runs, how it paces frames, what ends it and what
 * it refuses. Each test fills a RunSettings, calls Start, may install a frame hook, and then calls
 * Run, which returns when the asked seconds are over, Stop is called or a signal arrives.
 * LoopProbe counts updates and quits from inside the scene, while FakeClock replaces real time so
 * that pacing can be measured without waiting. The parameterized suites repeat one test body over
 * a table of speeds, signals or bad settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/AppRunner.hpp"
#include "engine/app/Application.hpp"
#include "engine/app/Interrupts.hpp"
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

/// Real time as the runner sees it, moved only by the runner's own waits; each wait is
/// recorded and may run `onSleep` (a signal arriving mid-wait).
class FakeClock final : public RealClock {
public:
  double Now() override { return now; }
  void Sleep(double seconds) override {
    sleeps.push_back(seconds);
    now += seconds;
    // Runs after the wait is recorded and the time moved, so a callback that reads sleeps.size()
    // counts the current wait too.
    if (onSleep) onSleep();
  }
  // Starts away from zero, so elapsed time has to be taken as a difference, as the pace test does
  // with clock.now - 100.0.
  double now = 100.0;
  std::vector<double> sleeps;
  std::function<void()> onSleep;
};

class AppRunnerTest : public testing_support::EngineTest {
protected:
  // A run with seconds set and no speed is not paced, so tests using this finish without real
  // waiting even though they set no fake clock.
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

  // 0.5 s at the default 1/60 s frame is 30 frames. The size is asserted before the loop, because
  // a loop over an empty list would pass.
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
  // 0.105 s at 0.02 s a frame is five full frames, 0.1 s in all, plus a sixth frame of 0.005 s.
  auto settings = Headless(0.105);
  settings.headlessFrameSeconds = 0.02f;
  AppRunner runner;
  ASSERT_TRUE(runner.Start(settings));
  ASSERT_TRUE(RunRecording(runner));
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_NEAR(frames.back(), 0.005f, 1e-6f);
  EXPECT_NEAR(Time::unscaledTime(), 0.105, 1e-6);
}

// The run length is counted in unscaled time. At time scale 0 game time stays at 0, so a run
// measured by it would never reach its one second. The expected 60 frames are 1.0 s at 1/60 s
// each.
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
  FakeClock clock;
  RunSettings settings;
  settings.headless = true;
  settings.clock = &clock;
  AppRunner runner;
  ASSERT_TRUE(runner.Start(settings));
  runner.SetFrameHook([&](float) {
    // The hook runs before its own frame is counted: frames() is 9 during the tenth frame. Stop
    // lets that frame finish, hence 10 frames and 10 updates. No seconds are set, so without this
    // call the run would not end by itself.
    if (runner.frames() == 9) runner.Stop();
  });
  ASSERT_TRUE(runner.Run());
  EXPECT_EQ(runner.frames(), 10);
  EXPECT_EQ(probe.updates, 10);
  EXPECT_EQ(probe.quits, 1);
}

struct PaceCase {
  const char* name;
  // No value means an endless run. When speed is also absent, the pace depends on this field: a
  // timed run does not wait, an endless one keeps real time.
  std::optional<double> seconds;
  std::optional<double> speed;
  /// Real seconds per game second the run should keep.
  double realPerGameSecond;
};

class HeadlessPace : public AppRunnerTest, public ::testing::WithParamInterface<PaceCase> {};

// Game time advances frame by frame at the pace asked for, and every wait is a short slice.
TEST_P(HeadlessPace, GameTimeFollowsTheSpeed) {
  FakeClock clock;
  RunSettings settings;
  settings.headless = true;
  settings.seconds = GetParam().seconds;
  settings.speed = GetParam().speed;
  settings.clock = &clock;
  AppRunner runner;
  ASSERT_TRUE(runner.Start(settings));
  runner.SetFrameHook([&](float) {
    // Stops in the sixtieth frame, which makes one game second. The timed cases ask for 10
    // seconds, so this stop ends them as well.
    if (runner.frames() == 59) runner.Stop();
  });
  ASSERT_TRUE(runner.Run());
  EXPECT_EQ(runner.frames(), 60);
  EXPECT_NEAR(Time::time(), 1.0, 1e-4) << "a frame is 1/60 game second, whatever the pace";
  // No wait follows the frame that stops the run: 59 frames were paced.
  EXPECT_NEAR(clock.now - 100.0, 59.0 / 60.0 * GetParam().realPerGameSecond, 1e-6);
  // Long waits are split into slices so that the loop can notice a signal between them. The small
  // margin allows for rounding.
  for (double slice : clock.sleeps) EXPECT_LE(slice, AppRunner::kSleepSliceSeconds + 1e-9);
}

// The last argument builds each test's name from its case. The names must be unique and made of
// letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Paces, HeadlessPace,
    ::testing::Values(PaceCase{"TimedRunGoesAsFastAsItCan", 10.0, std::nullopt, 0.0},
                      PaceCase{"EndlessRunKeepsRealTime", std::nullopt, std::nullopt, 1.0},
                      PaceCase{"EndlessRunAtTwiceRealTime", std::nullopt, 2.0, 0.5},
                      PaceCase{"TimedRunAtTheSlowestSpeed", 10.0, RunSettings::kMinSpeed, 10.0}),
    [](const auto& info) { return std::string(info.param.name); });

// At the slowest speed a frame waits ten real seconds or more; a signal in the middle of that
// wait ends the run at once, not at the end of the frame's wait.
TEST_F(AppRunnerTest, ASignalDuringAPacingWaitEndsTheRunWithinASlice) {
  auto& probe = GameObject::Create("Probe").AddComponent<LoopProbe>();
  FakeClock clock;
  clock.onSleep = [&clock] {
    // Raised in the third slice of the wait after the first frame. One frame and exactly three
    // sleeps afterwards mean that no further slice was started.
    if (clock.sleeps.size() == 3) std::raise(SIGTERM);
  };
  RunSettings settings;
  settings.headless = true;
  settings.speed = RunSettings::kMinSpeed;
  settings.clock = &clock;
  AppRunner runner;
  ASSERT_TRUE(runner.Start(settings));
  ASSERT_TRUE(runner.Run());
  EXPECT_EQ(runner.frames(), 1);
  EXPECT_EQ(clock.sleeps.size(), 3u);
  EXPECT_EQ(probe.quits, 1);
  EXPECT_EQ(InterruptScope::Signal(), SIGTERM);
}

struct SignalCase {
  const char* name;
  int signal;
};

class InterruptedRun : public AppRunnerTest, public ::testing::WithParamInterface<SignalCase> {};

// A program holds its scope from its first line: a signal that came before the loop started
// still ends the loop, before its first frame, through the quit step.
TEST_P(InterruptedRun, ASignalBeforeTheLoopEndsItBeforeTheFirstFrame) {
  // Must exist before the signal is raised: by default each of the four signals tested here ends
  // the process, and the test program with it.
  const InterruptScope programScope;
  std::raise(GetParam().signal);
  auto& probe = GameObject::Create("Probe").AddComponent<LoopProbe>();
  AppRunner runner;
  ASSERT_TRUE(runner.Start(Headless(5.0)));
  ASSERT_TRUE(runner.Run());
  EXPECT_EQ(runner.frames(), 0);
  // The quit step runs even though no frame did, so components can rely on OnApplicationQuit after
  // an early signal.
  EXPECT_EQ(probe.quits, 1);
  EXPECT_EQ(InterruptScope::Signal(), GetParam().signal);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedRun,
                         ::testing::Values(SignalCase{"Interrupt", SIGINT}, SignalCase{"Terminate", SIGTERM},
                                           SignalCase{"HangUp", SIGHUP}, SignalCase{"Quit", SIGQUIT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppRunnerTest, HeadlessWindowSizeBecomesTheScreenSize) {
  auto settings = Headless(0.1);
  // A headless run opens no window, so this size has to reach Screen directly. Layout code that
  // reads Screen then sees the asked size.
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
  // 0.05 s is three frames of 1/60 s, and the hook logs one error in each.
  EXPECT_EQ(runner.errorCount(), 3);
}

/// Remembers whether the renderer was still usable when the engine shut the module down.
class RendererUser : public EngineModule {
public:
  // Both arguments are kept as references, so the renderer and the flag must still exist when
  // Shutdown runs.
  RendererUser(Renderer& renderer, bool& rendererAliveAtShutdown)
      : renderer_(renderer), alive_(rendererAliveAtShutdown) {}
  engine::ModuleOrder order() const override { return engine::ModuleOrder::Passive; }
  void Shutdown() override { alive_ = renderer_.initialized(); }

private:
  Renderer& renderer_;
  bool& alive_;
};

TEST_F(AppRunnerTest, ModulesAndScenesEndBeforeTheRenderer) {
  // Declared outside the block because Shutdown writes to it while the runner is being destroyed.
  // It starts false, so a Shutdown that never ran fails the test too.
  bool rendererAliveAtShutdown = false;
  Ref<GameObject> probe;
  {
    // The inner block ends the runner's life before the checks, which look at what its destruction
    // did to the module, the scene and the renderer.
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

// Starts from settings that would be accepted, a headless run of one second, so that the change
// made by the case is the reason for the refusal. It takes a plain function pointer, so the
// lambdas passed in cannot capture anything.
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
  // Exactly one error is expected, so a refusal reports a single reason. The case's text need only
  // be part of that message.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(GetParam().expected), std::string::npos) << errors[0];
  EXPECT_FALSE(runner.Run()) << "a refused runner must not run";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, AppRunnerRefusalTest,
    ::testing::Values(
        RefusedCase{"ScreenshotHeadless", With([](RunSettings& s) { s.screenshot = "shot.png"; }), "headless"},
        RefusedCase{"ScreenshotWithoutSeconds", With([](RunSettings& s) {
                      // Undoes the base's headless setting, since a screenshot with headless on is
                      // refused for that reason, as in the case above, and the missing seconds
                      // would not be the reason named.
                      s.headless = false;
                      s.seconds.reset();
                      s.screenshot = "shot.png";
                    }), "seconds"},
        RefusedCase{"ZeroSeconds", With([](RunSettings& s) { s.seconds = 0.0; }), "seconds"},
        RefusedCase{"NegativeSpeed", With([](RunSettings& s) { s.speed = -2.0; }), "speed"},
        RefusedCase{"SpeedBelowTheRange", With([](RunSettings& s) { s.speed = 1e-6; }), "from 0.1 to 10000"},
        RefusedCase{"SpeedAboveTheRange", With([](RunSettings& s) { s.speed = 1e6; }), "from 0.1 to 10000"},
        RefusedCase{"FlatWindow", With([](RunSettings& s) { s.windowSize = glm::ivec2(540, 0); }), "window size"},
        RefusedCase{"FrameLongerThanTheLargestStep",
                    With([](RunSettings& s) { s.headlessFrameSeconds = 0.5f; }), "frame length"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
