#pragma once

namespace engine {

/// The clock's storage; Application writes it, Time reads it.
struct TimeState {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  float timeScale = 1.0f;
  long frameCount = 0;
  bool inFixedStep = false;
  bool inFrame = false;  ///< inside Application::Step: scene changes asked for wait for its end
  double fixedAccumulator = 0.0;

  static TimeState& Get();
};

}  // namespace engine
