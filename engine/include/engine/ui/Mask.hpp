#pragma once
#include "engine/scene/Component.hpp"

namespace engine {

/// Clips the UI under its object to the object's rect: children are drawn only inside it and
/// take the pointer only inside it (a row scrolled out of a list cannot be pressed). Nested masks
/// clip to the overlap of their rects. `showMaskGraphic` false hides the masking object's own
/// graphics while they still take the pointer (a scroll view's invisible drag surface).
class Mask final : public Behaviour {
public:
  bool showMaskGraphic = true;

  static void Fields(FieldList& f);
};

}  // namespace engine
