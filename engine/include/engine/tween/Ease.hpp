#pragma once

namespace engine {

/// Shape of a tween's progress over its duration.
enum class EaseType {
  Linear,
  /// Fast start, gentle stop; the default of every tween.
  OutQuad,
  /// Pulls back a little before moving forward.
  InBack,
  /// Overshoots the end a little and settles back.
  OutBack,
  InOutSine,
  /// Small bounces that grow towards the end.
  InBounce,
};

/// The easing curves, as functions from elapsed fraction to progress fraction.
class Ease {
public:
  /// Progress for `t` in 0..1 (t outside is clamped, NaN counts as 0). Evaluate(e, 0) is 0 and
  /// Evaluate(e, 1) is 1 for every curve; the back curves leave 0..1 in between.
  static float Evaluate(EaseType type, float t);
};

}  // namespace engine
