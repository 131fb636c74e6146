#pragma once
#include <vector>

#include "engine/core/EngineModule.hpp"

namespace engine {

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

};

}  // namespace engine
