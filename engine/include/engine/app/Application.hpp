#pragma once
#include <vector>

namespace engine {

/// A part of the engine that takes part in the frame loop (physics, navigation, input, render).
/// Modules register themselves when first used and stay until Application::Reset.
class EngineModule {
public:
  virtual ~EngineModule() = default;
  /// Lower runs first within each hook.
  virtual int order() const = 0;
  /// At the start of each frame, before any fixed step (input, UI events).
  virtual void BeginFrame() {}
  /// After FixedUpdate of all components, once per fixed step (navigation, physics, triggers).
  virtual void FixedStep(float dt) { (void)dt; }
  /// After the coroutine phase, before LateUpdate (tweens).
  virtual void AfterUpdate() {}
  /// After LateUpdate and the end-of-frame destruction (rendering).
  virtual void EndFrame() {}
  /// Application::Reset is tearing everything down; the module is deleted right after.
  virtual void Shutdown() {}
};

/// The frame loop. Headless tests and the application alike drive it with Step or Advance; the
/// windowed application passes the measured real frame time.
class Application {
public:
  /// Runs one frame of `frameSeconds` real time (scaled by the time scale, at most
  /// Time::maximumDeltaTime of game time).
  static void Step(float frameSeconds);
  /// Runs frames of `frameSeconds` until `seconds` of real time are covered (the last frame may
  /// be shorter).
  static void Advance(float seconds, float frameSeconds = 1.0f / 60.0f);

  /// Calls OnApplicationQuit on every live component and marks the application as quitting.
  static void Quit();
  static bool isQuitting();
  static bool isPlaying() { return true; }

  /// Unloads every scene, stops every routine and tween, resets time and removes the modules:
  /// the state of a fresh start. Tests call it between cases.
  static void Reset();

  /// Takes ownership of a module (see EngineModule).
  static void AddModule(EngineModule* module);
  template <class M>
  static M* FindModule() {
    for (auto* m : Modules())
      if (auto* found = dynamic_cast<M*>(m)) return found;
    return nullptr;
  }

  /// Window size in pixels (the reference resolution 1248 x 2688 when headless unless set).
  static int screenWidth();
  static int screenHeight();
  static void SetScreenSize(int width, int height);

private:
  static const std::vector<EngineModule*>& Modules();
};

}  // namespace engine
