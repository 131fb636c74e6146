/*
 * Carries a run of the game from start-up to teardown. Start checks the settings and brings up the
 * window, renderer and audio; Run then repeats Frame, which picks a frame length, steps the
 * application, presents the picture and may sleep. Frame lengths add up to the loop seconds, which
 * decide when a timed run ends and how long a paced one waits. Finish quits the application and
 * reports whether a wanted screenshot was written.
 */
#include "engine/app/AppRunner.hpp"

#include "app/FrameWiring.hpp"

#include "engine/app/Application.hpp"
#include "engine/app/Interrupts.hpp"
#include "engine/core/Screen.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Debug.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/UiSystem.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>
#include <thread>

namespace engine {
namespace {

// A steady clock does not follow changes to the system time, which could otherwise make a frame
// negative or very long.
class SteadyClock final : public RealClock {
public:
  double Now() override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
  void Sleep(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
};

// Loop seconds within this of the goal count as reached: float frame lengths leave crumbs.
constexpr double kSecondsSlack = 1e-6;

}  // namespace

AppRunner::AppRunner() : steadyClock_(std::make_unique<SteadyClock>()), clock_(steadyClock_.get()) {}

AppRunner::~AppRunner() {
  // After a failed Start the atlas thread may still be working, so it is waited for before
  // anything is shut down.
  if (atlases_.valid()) atlases_.wait();
  // Scenes and modules go first, while the renderer and its context are still there for them.
  Application::Reset();
  AudioSystem::Instance().Shutdown();
  renderer_.Shutdown();
  if (window_) window_->Close();
  // Removed last so errors during shutdown are still counted; the listener holds this and must not
  // outlive the runner.
  if (logToken_ >= 0) Debug::RemoveListener(logToken_);
}

bool AppRunner::Start(const RunSettings& settings) {
  if (started_) {
    Debug::LogError("AppRunner: Start called twice");
    return false;
  }
  // Added before the checks so that the errors they log are counted too.
  logToken_ = Debug::AddListener([this](LogLevel level, std::string_view) {
    if (level == LogLevel::Error) ++errorCount_;
  });
  settings_ = settings;
  // A clock passed in is borrowed and has to outlive the run.
  clock_ = settings.clock ? settings.clock : steadyClock_.get();
  if (settings.windowSize && (settings.windowSize->x <= 0 || settings.windowSize->y <= 0)) {
    Debug::LogError("AppRunner: the window size must be positive, not {} x {}",
                    settings.windowSize->x, settings.windowSize->y);
    return false;
  }
  if (settings.seconds && !(*settings.seconds > 0.0 && std::isfinite(*settings.seconds))) {
    Debug::LogError("AppRunner: the seconds to run must be a positive number, not {}", *settings.seconds);
    return false;
  }
  // The negated range also refuses NaN, for which both comparisons are false.
  if (settings.speed && !(*settings.speed >= RunSettings::kMinSpeed && *settings.speed <= RunSettings::kMaxSpeed)) {
    Debug::LogError("AppRunner: the speed must be from {} to {} loop seconds per real second, not {}",
                    RunSettings::kMinSpeed, RunSettings::kMaxSpeed, *settings.speed);
    return false;
  }
  // Application::Step would cut a longer frame to the maximum for game time, while seconds_
  // counted it in full.
  if (!(settings.headlessFrameSeconds > 0.0f && settings.headlessFrameSeconds <= Time::maximumDeltaTime)) {
    Debug::LogError("AppRunner: the headless frame length must be in (0, {}] seconds, not {}",
                    Time::maximumDeltaTime, settings.headlessFrameSeconds);
    return false;
  }
  if (settings.screenshot && settings.headless) {
    Debug::LogError("AppRunner: cannot take the screenshot '{}' headless: there is no frame to read; "
                    "run with a window (under Xvfb where there is no display)",
                    settings.screenshot->string());
    return false;
  }
  if (settings.screenshot && !settings.seconds) {
    Debug::LogError("AppRunner: the screenshot '{}' is of the last frame, which needs the seconds to run",
                    settings.screenshot->string());
    return false;
  }

  if (settings.headless) {
    if (settings.windowSize) Screen::SetSize(settings.windowSize->x, settings.windowSize->y);
  } else {
    const glm::ivec2 size = settings.windowSize.value_or(kDefaultWindowSize);
    // The atlases the first frame uploads are read (or, on a first start, drawn) while the
    // window and its GL driver start, which takes longer. With one core (the browser's build
    // has no threads at all) the first frame prepares them itself.
    try {
      if (std::thread::hardware_concurrency() > 1)
        atlases_ = std::async(std::launch::async, [] { UiSystem::PrepareAtlases(); });
    } catch (const std::system_error&) {
      // No thread to spare: the first frame prepares them itself.
    }
    window_ = std::make_unique<Window>();
    if (!window_->Open(size.x, size.y, settings.title.c_str())) {
      // Dropped so that the destructor does not close a window that failed to open.
      window_.reset();
      return false;
    }
    const glm::ivec2 framebuffer = window_->framebufferSize();
    Screen::SetSize(framebuffer.x, framebuffer.y);
  }
  if (!renderer_.Init(settings.headless)) return false;
  WireFrame(renderer_, window_.get());
  AudioSystem::Instance().Init(settings.headless);
  // Set only once everything is up, so Run refuses after any failed Start.
  started_ = true;
  return true;
}

void AppRunner::Stop() { stopRequested_ = true; }

bool AppRunner::ShouldStop() const {
  if (stopRequested_ || InterruptScope::Interrupted()) return true;
  if (window_ && window_->ShouldClose()) return true;
  return settings_.seconds && seconds_ + kSecondsSlack >= *settings_.seconds;
}

// Headless frames have a fixed length, with the last cut to what is left: 1 s in frames of 0.3 s
// gives 0.3, 0.3, 0.3 and 0.1. With a window it is the time since the previous frame began, and
// 1/60 s for the first.
float AppRunner::NextFrameSeconds() {
  if (settings_.headless) {
    const double frame = settings_.headlessFrameSeconds;
    if (!settings_.seconds) return static_cast<float>(frame);
    const double left = *settings_.seconds - seconds_;
    return static_cast<float>(left + kSecondsSlack < frame ? left : frame);
  }
  const double now = clock_->Now();
  const double measured = frames_ == 0 ? 1.0 / 60.0 : now - lastFrameStart_;
  lastFrameStart_ = now;
  // After a long stall the game falls behind real time instead of taking one huge step.
  return static_cast<float>(std::clamp(measured, 0.0, static_cast<double>(Time::maximumDeltaTime)));
}

// No value means no sleeping: a windowed run ignores the speed, and a timed headless run without
// one goes as fast as it can.
std::optional<double> AppRunner::PaceSpeed() const {
  if (!settings_.headless) return std::nullopt;
  if (settings_.speed) return settings_.speed;
  // A run without an end is watched or served, not measured: its game time follows real time.
  if (!settings_.seconds) return 1.0;
  return std::nullopt;
}

void AppRunner::Pace() {
  const std::optional<double> speed = PaceSpeed();
  if (!speed) return;
  // At speed 2, 10 loop seconds are due 5 s after the run began. Counting from the start of the
  // run lets quick frames make up for a slow one, so delays do not pile up.
  const double due = runStart_ + seconds_ / *speed;
  // Short slices let a stop or an interrupt be noticed during a long wait.
  for (double wait = due - clock_->Now(); wait > 0.0 && !ShouldStop(); wait = due - clock_->Now())
    clock_->Sleep(std::min(wait, kSleepSliceSeconds));
}

void AppRunner::PresentFrame(bool lastFrame) {
  if (!window_) return;
  const glm::ivec2 size = window_->framebufferSize();
  // Read before the swap, after which the back buffer's contents are undefined.
  if (lastFrame && settings_.screenshot) {
    if (size.x > 0 && size.y > 0)
      screenshotWritten_ = renderer_.Screenshot(*settings_.screenshot);
    else
      Debug::LogError("AppRunner: no screenshot '{}': the window is minimised",
                      settings_.screenshot->string());
  }
  window_->SwapBuffers();
}

bool AppRunner::Run() {
  if (!started_) {
    Debug::LogError("AppRunner: Run before a successful Start");
    return false;
  }
  const InterruptScope interrupts;
  // Taken here so that time spent between Start and Run does not count against the pacing.
  runStart_ = clock_->Now();
  return RunFrames();
}

// Stopping is checked only on entry, so a Stop made during a frame lets that frame finish.
bool AppRunner::Frame() {
  if (ShouldStop()) return false;
  if (window_) {
    window_->PollEvents();
    const glm::ivec2 size = window_->framebufferSize();
    // A minimised window has no pixels; the screen keeps its last size until it returns.
    if (size.x > 0 && size.y > 0 &&
        (size.x != Screen::width() || size.y != Screen::height()))
      Screen::SetSize(size.x, size.y);
  }
  const float frame = NextFrameSeconds();
  if (frameHook_) frameHook_(frame);
  Application::Step(frame);
  seconds_ += frame;
  ++frames_;
  // The same test as in ShouldStop, made after this frame is added, so the frame captured is the
  // one a timed run ends on.
  PresentFrame(settings_.seconds && seconds_ + kSecondsSlack >= *settings_.seconds);
  Pace();
  return true;
}

bool AppRunner::Finish() {
  if (InterruptScope::Interrupted())
    Debug::Log("AppRunner: interrupted by signal {}; quitting", InterruptScope::Signal());
  Application::Quit();
  if (settings_.screenshot && !screenshotWritten_) {
    // A run that reached its end has already tried the picture in PresentFrame; only an early stop
    // is explained here.
    if (seconds_ + kSecondsSlack < settings_.seconds.value_or(0.0))
      Debug::LogError("AppRunner: no screenshot '{}': the game stopped after {:.2f} of {:.2f} seconds",
                      settings_.screenshot->string(), seconds_, *settings_.seconds);
    return false;
  }
  return true;
}

}  // namespace engine
