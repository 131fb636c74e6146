#pragma once

namespace menagerie {

/// Implemented by the tutorial's objective guide line: the game controller replays the stored
/// tutorial progress through it at start.
class ObjectiveGuide {
public:
  /// Moves the guide on to its next point.
  virtual void TryNextPoint() = 0;
  /// Hides the guide's line for good: the tutorial is complete.
  virtual void DisableLine() = 0;

protected:
  ~ObjectiveGuide() = default;
};

}  // namespace menagerie
