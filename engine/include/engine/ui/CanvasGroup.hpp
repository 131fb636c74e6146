#pragma once
#include "engine/scene/Component.hpp"

namespace engine {

/// Fades and gates a whole UI subtree: `alpha` multiplies the alpha of every graphic under it
/// (nested groups multiply), `interactable` false makes every Selectable under it unpressable
/// (drawn grey), and `blocksRaycasts` false lets the pointer pass through the subtree. A subtree
/// whose alpha comes to 0 takes no input either.
class CanvasGroup final : public Behaviour {
public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  static void Fields(FieldList& f);
};

}  // namespace engine
