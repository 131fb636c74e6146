#pragma once
#include <glm/vec2.hpp>

#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"

namespace engine {

class RectTransform;

/// The on-screen stick of a one-thumb game. A press in the lower part of the screen (below
/// `areaTop`, a fraction of the screen height from the top) that is not over the UI places the
/// base there and shows it; dragging moves the knob, and the values follow the drag, reaching
/// full deflection `handleRange` canvas units (reference pixels) from the base. Releasing hides
/// the stick and returns the values to 0. Without a drag the arrow keys and WASD give the same
/// values. With snapping an axis reads only -1, 0 or 1.
///
/// Belongs under a screen-space Canvas; `base` should be a direct child of this object and
/// `knob` a child of the base anchored at its centre. Their graphics never take the pointer.
/// The values are worked out at the start of the frame, right after the UI has taken its
/// presses, so every Update of the frame reads the same values.
class FloatingJoystick final : public Behaviour {
public:
  Ref<RectTransform> base;
  Ref<RectTransform> knob;
  float handleRange = 150.0f;
  float areaTop = 1.0f / 3.0f;
  bool snapX = false;
  bool snapY = false;

  static void Fields(FieldList& f);

  /// -1 (left) .. 1 (right).
  float Horizontal() const;
  /// -1 (down) .. 1 (up).
  float Vertical() const;
  /// Both axes, unsnapped, length at most 1.
  glm::vec2 Direction() const { return input_; }
  bool dragging() const { return dragging_; }

  void OnEnable() override;
  void OnDisable() override;

private:
  friend class UiModule;
  void Tick();
  void MakeGraphicsIgnorePointer();
  void Show(bool visible);
  void Release();
  static float Snap(float value);

  glm::vec2 input_{0.0f};
  glm::vec2 origin_{0.0f};
  bool dragging_ = false;
};

}  // namespace engine
