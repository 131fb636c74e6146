/*
 * Showing and hiding switch the whole object's active state, keeping the menu itself.
 */
#include "core/AMenu.hpp"

#include "engine/scene/GameObject.hpp"

namespace menagerie {

void AMenu::Display() { gameObject().SetActive(true); }
void AMenu::Hide() { gameObject().SetActive(false); }

}  // namespace menagerie
