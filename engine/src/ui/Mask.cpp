/*
 * Adds showMaskGraphic to the fields that Behaviour lists for a mask.
 */
#include "engine/ui/Mask.hpp"

namespace engine {

void Mask::Fields(FieldList& f) {
  Behaviour::Fields(f);
  f("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace engine
