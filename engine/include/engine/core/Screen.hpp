#pragma once

namespace engine {

/// The size the game lays out and draws for, in pixels: the window's, or when headless the
/// reference resolution 1248 x 2688 unless set.
class Screen {
public:
  static int width();
  static int height();
  /// Sides below 1 are taken as 1.
  static void SetSize(int width, int height);
};

}  // namespace engine
