#pragma once
#include <vector>

#include <glm/vec4.hpp>

#include "core/KLBehaviour.hpp"

namespace menagerie {

/// Gives each copy of a model one of a few looks: at creation the MeshRenderer on its object
/// takes a tint drawn from `tints` (a visitor's shirt and hair), so a crowd of one template does
/// not look copied.
class RandomTint : public KLBehaviour {
public:
  std::vector<glm::vec4> tints;

  static void Fields(engine::FieldList& f);

  void Awake() override;
};

}  // namespace menagerie
