#pragma once
#include "core/KLBehaviour.hpp"
#include "engine/scene/ComponentType.hpp"
#include "engine/scene/GameObject.hpp"
#include "world/ItemBase.hpp"

namespace menagerie {

/// A piece of equipment lying in the park, floating and spinning. The keeper walking into it
/// unlocks the item for good; an item already owned is never shown again.
class ItemCollectible : public KLBehaviour {
public:
  /// Metres the pickup rises above where it was placed, and the seconds one rise takes.
  static constexpr float FLOAT_HEIGHT = 0.25f;
  static constexpr float FLOAT_SECONDS = 1.5f;
  /// Seconds per whole turn about the world's up axis.
  static constexpr float SPIN_SECONDS = 3.0f;
  /// Seconds between the keeper touching the pickup (it vanishes at once) and its destruction.
  static constexpr float DESTROY_DELAY = 0.5f;
  /// Where the pickup effect plays, from the keeper.
  static constexpr glm::vec3 EFFECT_OFFSET{1.0f, 1.0f, 1.0f};

  /// The item this pickup unlocks.
  engine::Ref<ItemBase> item;
  /// Effect played beside the keeper when the item is picked up.
  engine::Ref<engine::GameObject> getIt;

  static void Fields(engine::FieldList& f) {
    Behaviour::Fields(f);
    f("item", &ItemCollectible::item, engine::kRequired)("getIt", &ItemCollectible::getIt);
  }

  /// Starts the endless float and spin.
  void Awake() override;
  /// Removes the pickup at once when its item is already owned.
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace menagerie
