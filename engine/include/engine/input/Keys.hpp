#pragma once
#include <cstdint>

namespace engine {

/// The keyboard keys the engine reports. Other keys are not reported at all, so the input layer
/// never sees a key it cannot name.
enum class Key : std::uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Left, Right, Up, Down,
  Escape, Space, Enter, Backspace,
};

/// Pointer buttons: a touch reports as Primary.
enum class PointerButton : std::uint8_t { Primary, Secondary, Middle };

}  // namespace engine
