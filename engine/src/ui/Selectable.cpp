/*
 * Decides whether a control accepts input: its own flag and active state come first, then every
 * active CanvasGroup from its object up to the root, where a single non-interactable one refuses.
 */
#include "engine/ui/Selectable.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace engine {

void Selectable::Fields(FieldList& f) {
  Behaviour::Fields(f);
  f("interactable", &Selectable::interactable);
}

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
    if (group && group->isActiveAndEnabled() && !group->interactable) return false;
  }
  return true;
}

}  // namespace engine
