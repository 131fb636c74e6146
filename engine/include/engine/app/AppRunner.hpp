#pragma once
#include "engine/app/Window.hpp"
#include "engine/render/Renderer.hpp"

#include <glm/vec2.hpp>

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include "engine/core/EngineModule.hpp"

namespace engine {

/// Portrait, close to the shape of the UI's reference resolution; fits a 1280 x 1400 screen.
inline constexpr glm::ivec2 kDefaultWindowSize{540, 1170};

/// Where a runner reads real time and waits for it: the steady clock, unless a test gives its own.
class RealClock {
public:
  virtual ~RealClock() = default;
  /// Seconds since any fixed start.
  virtual double Now() = 0;
  /// Waits about `seconds` (never more than AppRunner asks: it asks in short slices); may return
  /// early when a signal arrives.
  virtual void Sleep(double seconds) = 0;
};

/// How an AppRunner runs the game.
struct RunSettings {
  /// The paces a headless run may keep, in loop seconds per real second. Below the lowest a
  /// frame would last longer than a glance; above the highest no machine keeps up anyway.
  static constexpr double kMinSpeed = 0.1;
  static constexpr double kMaxSpeed = 10000.0;

  /// No window, no GL context, no audio device; frames of `headlessFrameSeconds` each.
  bool headless = false;
  /// Window size in window pixels; a window opens at kDefaultWindowSize when unset. Headless, it
  /// becomes the screen size when set; otherwise the screen keeps the UI's reference resolution.
  std::optional<glm::ivec2> windowSize;
  std::string title;
  /// Loop seconds to run before stopping (frame lengths summed, whatever the time scale); runs
  /// until the window closes or the process is interrupted when unset.
  std::optional<double> seconds;
  /// Headless pacing: loop seconds per real second, kMinSpeed to kMaxSpeed. Unset: as fast as the
  /// machine goes when `seconds` is set, else real time (a speed of 1).
  std::optional<double> speed;
  float headlessFrameSeconds = 1.0f / 60.0f;
  /// Windowed with `seconds`: the last frame is written here as a PNG.
  std::optional<std::filesystem::path> screenshot;
  /// Not owned; must outlive Run. Null: the steady clock.
  RealClock* clock = nullptr;
};

/// Owns what a running game needs around the frame loop (the window unless headless, the
/// renderer, the audio device) and runs the loop: poll the window, the game's per-frame hook,
/// Application::Step (whose render module draws the frame into `renderer()`), then the frame
/// shown: the runner alone takes the screenshot and swaps buffers. Start wires the engine
/// together: the render module on the runner's renderer with the UI drawn over the scene,
/// world-space canvases and world taps through Camera::main(), the window's input to Input.
/// Engine modules join with Modules::Add between Start and Run.
///
/// Windowed, each frame lasts the real time it took (at most Time::maximumDeltaTime); headless,
/// frames have a fixed length, and the loop waits between them to keep its speed (see
/// RunSettings::speed) in slices of at most kSleepSliceSeconds, so that a stop or a signal is
/// noticed soon whatever the speed. The loop stops when the window is closed, `seconds` have
/// run, Stop is called, or on one of the signals of InterruptScope (also one that came before
/// Run); then Application::Quit runs (OnApplicationQuit). One runner per process.
class AppRunner {
public:
  /// Called before each frame with the frame's length in seconds (scripted players feed input).
  using FrameHook = std::function<void(float frameSeconds)>;

  /// Longest single wait of the headless pacing, in real seconds.
  static constexpr double kSleepSliceSeconds = 0.05;

  AppRunner();
  /// Tears the game down (Application::Reset: scenes unloaded, modules shut down), then the
  /// audio device, the renderer and the window, in that order.
  ~AppRunner();
  AppRunner(const AppRunner&) = delete;
  AppRunner& operator=(const AppRunner&) = delete;

  /// Opens the window (unless headless), the renderer and audio, and sets the screen size.
  /// Returns false, with the reason logged, when the settings cannot work (a screenshot asked
  /// for headless or without `seconds`, a size that is not positive, a speed outside its range)
  /// or the window or renderer cannot start. Errors are counted from here on.
  bool Start(const RunSettings& settings);
  /// Runs the loop once, until it stops (see the class comment), then calls Application::Quit. Returns
  /// false when a screenshot was asked for and not written.
  bool Run();
  /// Ends the loop after the current frame; safe to call from the frame hook or a component.
  void Stop();

  void SetFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }

  /// Valid from Start until destruction.
  Renderer& renderer() { return renderer_; }
  /// The open window, or null when headless or before Start.
  Window* window() { return window_.get(); }

  /// Loop seconds run so far and frames run so far.
  double seconds() const { return seconds_; }
  long frames() const { return frames_; }
  /// Error lines logged since Start.
  int errorCount() const { return errorCount_; }

private:
  /// Runs Frame until it returns false, then returns Finish's result. The desktop loops here; the
  /// browser hands Frame to its animation-frame loop and never returns.
  bool RunFrames();
  /// One pass of the loop (poll, hook, step, present, pace); false, doing nothing, once the loop
  /// is to stop.
  bool Frame();
  /// Application::Quit and the screenshot's check, after the last frame.
  bool Finish();
  float NextFrameSeconds();
  std::optional<double> PaceSpeed() const;
  void Pace();
  void PresentFrame(bool lastFrame);
  bool ShouldStop() const;

  RunSettings settings_;
  // Windowed, the UI atlases being prepared on a worker while the window opens.
  std::future<void> atlases_;
  std::unique_ptr<Window> window_;
  Renderer renderer_;
  FrameHook frameHook_;
  double seconds_ = 0.0;
  long frames_ = 0;
  int errorCount_ = 0;
  int logToken_ = -1;
  bool started_ = false;
  bool stopRequested_ = false;
  bool screenshotWritten_ = false;
  std::unique_ptr<RealClock> steadyClock_;
  RealClock* clock_ = nullptr;
  // Clock readings in seconds: the start of Run and the start of the previous frame.
  double runStart_ = 0.0;
  double lastFrameStart_ = 0.0;
};

}  // namespace engine
