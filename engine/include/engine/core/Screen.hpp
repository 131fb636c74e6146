#pragma once
#include <glm/vec2.hpp>

namespace engine {

/// The size the game lays out and draws for, in pixels: the window's, or when headless the
/// reference resolution 1248 x 2688 unless set.
class Screen {
public:
  static int width();
  static int height();
  /// Sides below 1 are taken as 1.
  static void SetSize(int width, int height);

  /// The portrait resolution the game's UI and touch distances are authored for, in pixels.
  static constexpr glm::vec2 kReferenceSize{1248.0f, 2688.0f};
  /// Screen pixels per pixel of `reference` on a screen of `screenSize` pixels: the width and
  /// height ratios blended (logarithmically) by `match` (0: width only, 1: height only). 1 when
  /// either size is not positive.
  static float ScaleFor(glm::vec2 screenSize, glm::vec2 reference, float match);
  /// The same for the current screen size, the reference size and both ratios weighed equally:
  /// how authored pixel distances (tap slop, drag thresholds) grow on this screen.
  static float referenceScale();
};

}  // namespace engine
