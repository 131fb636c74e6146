/*
 * Mirrors this object's enabled state onto one named part group of the keeper's model.
 */
#include "world/WornGear.hpp"

#include "engine/core/Debug.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/GameObject.hpp"

namespace menagerie {

// The model has to be found before OnEnable runs, or the group would not be shown; without one,
// both toggles do nothing.
void WornGear::Awake() {
  KLBehaviour::Awake();
  _model = GetComponentInParent<engine::MeshRenderer>();
  if (!_model)
    engine::Debug::LogError("WornGear on \"{}\": no MeshRenderer on it or above it to show group \"{}\" on",
                            gameObject().name(), group);
}

void WornGear::OnEnable() {
  if (_model) _model->SetGroupVisible(group, true);
}

void WornGear::OnDisable() {
  if (_model) _model->SetGroupVisible(group, false);
}

}  // namespace menagerie
