#pragma once

namespace engine {

/// The clock of the frame loop, written only by Application. Seconds throughout.
class Time {
public:
  /// Scaled seconds of the current frame (inside FixedUpdate: the fixed step).
  static float deltaTime();
  /// Real seconds of the current frame, whatever the time scale.
  static float unscaledDeltaTime();
  /// Game time since start: advances by scaled time.
  static double time();
  /// Real time since start.
  static double unscaledTime();
  static float timeScale();
  /// 0 stops game time: no fixed step, no game-time wait, no game-time tween advances.
  static void SetTimeScale(float scale);
  static constexpr float fixedDeltaTime = 0.02f;
  /// A frame never advances game time by more than this, however long it took.
  static constexpr float maximumDeltaTime = 1.0f / 3.0f;
  /// Game time past the last fixed step, as a fraction of a fixed step (0 to 1): how far to
  /// draw something that moves in fixed steps from its previous fixed-step pose to its last.
  static float fixedStepFraction();
  static long frameCount();
  static bool inFixedTimeStep();
};

}  // namespace engine
