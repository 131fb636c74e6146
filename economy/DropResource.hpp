#pragma once
#include <glm/vec3.hpp>

#include "core/KLBehaviour.hpp"
#include "economy/ResourceType.hpp"

namespace engine {
class SphereCollider;
}

namespace menagerie {

/// One stackable item, in this game a cash bill: it flies into a stack's slot, lands with a
/// bounce and remembers the owner of the stack it landed in.
class DropResource : public KLBehaviour {
public:
  Owner ownerBy = Owner::None;
  ResourceType typeResource = ResourceType::Money;
  /// Cash value of the bill.
  int sellPrice = 0;
  /// The display child, turned and reset apart from the item.
  engine::Ref<engine::GameObject> visual;
  bool isStacked = false;
  /// Trail effect, switched off on landing.
  engine::Ref<engine::GameObject> trail;
  /// The slot, in the stack root's local space.
  glm::vec3 targetPosition{0.0f};
  /// True while it flies towards a slot.
  bool IsAttracted = false;

  static void Fields(engine::FieldList& f);

  engine::SphereCollider* sphereCollider() const { return sphereCollider_.get(); }

  void Awake() override;
  void Start() override;

private:
  engine::Ref<engine::SphereCollider> sphereCollider_;
};

}  // namespace menagerie
