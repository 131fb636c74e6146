#pragma once
#include "engine/scene/Component.hpp"

namespace engine {

/// Fades and gates a whole UI subtree: `alpha` multiplies the alpha of every graphic under it
/// (nested groups multiply), `interactable` false makes every Selectable under it unpressable
/// (drawn grey), and `blocksRaycasts` false lets the pointer pass through the subtree. Alpha
/// alone never lets the pointer through: a subtree faded to 0 still blocks until blocksRaycasts
/// is turned off (or the group's object is deactivated).
class CanvasGroup final : public Behaviour {
public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  static void Fields(FieldList& f);
};

}  // namespace engine
