#pragma once
#include <string>

#include "core/KLBehaviour.hpp"
#include "engine/scene/ComponentType.hpp"

namespace engine {
class MeshRenderer;
}

namespace menagerie {

/// One item worn by the keeper, drawn as a group of parts of the keeper's model ("skis",
/// "skates", "boots"), so it bends with the legs: the group shows while this object is active.
/// Equipment switches items by activating and deactivating these objects.
class WornGear : public KLBehaviour {
public:
  /// The model group this object stands for.
  std::string group;

  static void Fields(engine::FieldList& f) {
    Behaviour::Fields(f);
    f("group", &WornGear::group);
  }

  /// Finds the model on this object or above it.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  engine::Ref<engine::MeshRenderer> _model;
};

}  // namespace menagerie
