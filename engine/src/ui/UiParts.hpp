#pragma once
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

class CanvasGroup;
class LayoutGroup;
class Mask;
class RectTransform;
class ScrollRect;
class Selectable;

/// The UI components of one object, found in a single pass over its components. The layout
/// walks every UI object each frame; asking GetComponent once per kind would cast every
/// component of the object once per kind.
struct UiParts {
  RectTransform* rect = nullptr;
  CanvasGroup* group = nullptr;
  Selectable* selectable = nullptr;
  ScrollRect* scroll = nullptr;
  Mask* mask = nullptr;
  LayoutGroup* layout = nullptr;
  /// Any Graphic on the object (then walk them with ForEachGraphic).
  bool hasGraphic = false;

  /// The first live component of each kind, as GetComponent would find it.
  static UiParts Of(const GameObject& object);
  /// The object's live graphics in component order; `f(Graphic&)`.
  template <class F>
  static void ForEachGraphic(const GameObject& object, F&& f) {
    for (const auto& owned : object.components())
      if (IsGraphic(*owned)) f(static_cast<Graphic&>(*owned));
  }

private:
  static bool IsGraphic(const Component& c);
};

}  // namespace engine
