#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.hpp"
#include "engine/scene/FieldTraits.hpp"
#include "engine/scene/Object.hpp"

namespace engine {

class RectTransform;

enum class ScrollMovement { Elastic, Clamped };
template <>
struct EnumNames<ScrollMovement> {
  static constexpr std::pair<ScrollMovement, const char*> values[] = {{ScrollMovement::Elastic, "Elastic"},
                                                                      {ScrollMovement::Clamped, "Clamped"}};
};

/// A view onto `content`, larger than the view, that the pointer drags vertically and/or
/// horizontally: a list longer than the screen. The view is `viewport` (its own RectTransform
/// when unset), usually with a Mask and a raycast-target Image so presses between rows start a
/// drag too. `content` should be a child of the viewport, anchored at its top-left corner.
///
/// A press inside the view that moves more than 12 reference pixels (scaled to the screen)
/// becomes a drag of the content: a button pressed under it is let go without a click (a Slider
/// keeps its own drags). The content follows the pointer; past its ends it stretches less and
/// less (Elastic) or stops (Clamped). On release it keeps the drag's speed and slows down, a
/// fraction `decelerationRate` of it left after each second (with `inertia`), and an Elastic
/// content beyond its ends springs back within about `elasticity` seconds. A content smaller
/// than the view rests at its top-left. Motion runs on real time, so lists scroll on a paused
/// game. A press inside the view stops a coasting content at once.
class ScrollRect final : public Behaviour {
public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Elastic;
  /// Seconds an Elastic content takes to come back inside (about).
  float elasticity = 0.1f;
  bool inertia = true;
  /// Fraction of the speed left after one second of coasting, 0..1.
  float decelerationRate = 0.135f;

  static void Fields(FieldList& f);

  /// Content speed in canvas units per second (y up), as measured during a drag or coasting.
  glm::vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  bool dragging() const { return dragging_; }
  /// How far the content is scrolled on each axis: 0 at its start (top or left edge at the
  /// view's), 1 at its end; 0 on an axis where the content fits the view.
  glm::vec2 normalizedPosition() const;

  /// Pointer drags, from UiSystem; positions are screen pixels.
  void BeginDrag(glm::vec2 screenPixel);
  void Drag(glm::vec2 screenPixel);
  void EndDrag();

  void Update() override;
  void OnDisable() override;

private:
  RectTransform* View() const;
  /// How far the content must move (canvas units) to sit within its bounds with its
  /// anchoredPosition at `position`; zero on axes it does not scroll.
  glm::vec2 OffsetToBounds(glm::vec2 position) const;
  /// Canvas units of the content's anchoredPosition per screen pixel, y flipped.
  glm::vec2 UnitsPerPixel() const;
  glm::vec2 Axes() const { return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f}; }

  bool dragging_ = false;
  glm::vec2 dragStartPointer_{0.0f};
  glm::vec2 dragStartContent_{0.0f};
  glm::vec2 previousContent_{0.0f};
  glm::vec2 velocity_{0.0f};
  // Speed of the elastic spring back, per axis, kept between frames for a smooth return.
  glm::vec2 springVelocity_{0.0f};
};

}  // namespace engine
