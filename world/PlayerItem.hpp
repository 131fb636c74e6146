#pragma once
#include <vector>

#include "core/KLBehaviour.hpp"
#include "engine/scene/ComponentType.hpp"
#include "engine/scene/GameObject.hpp"
#include "world/ItemBase.hpp"

namespace menagerie {

class Player;
class PlayerMovementManager;

/// The keeper's equipment: which item it wears and how it walks on the ground it stands on. The
/// equipment areas' events call the four operations; each first takes off whatever was worn, so
/// two items are never worn at once. Whether an item is owned is read from the save store when
/// the operation runs, so an item picked up inside its area counts from the next area event.
class PlayerItem : public KLBehaviour {
public:
  /// The keeper animator's bool that poses the keeper for gliding on skis or skates.
  static constexpr const char* ITEM_SKI = "ItemSki";

  /// The skis model worn by the keeper.
  engine::Ref<engine::GameObject> ski;
  /// The boot models, one per foot.
  std::vector<engine::Ref<engine::GameObject>> boots;
  /// The ice-skate models.
  std::vector<engine::Ref<engine::GameObject>> iceSki;

  /// Snow: skis when owned, else half-speed walking.
  void ActiveSki();
  /// Ice: skates when owned, else sliding.
  void ActiveIceSki();
  /// Deep ground: boots when owned, else half-speed walking.
  void ActiveBoots();
  /// Open ground: nothing worn, normal walking.
  void UnactiveItems();

  static void Fields(engine::FieldList& f) {
    Behaviour::Fields(f);
    f("ski", &PlayerItem::ski)("boots", &PlayerItem::boots)("iceSki", &PlayerItem::iceSki);
  }
  /// Finds the keeper on this object or above it.
  void Awake() override;

  static void Methods(engine::MethodList& m) {
    m("ActiveSki", &PlayerItem::ActiveSki)("ActiveIceSki", &PlayerItem::ActiveIceSki)(
        "ActiveBoots", &PlayerItem::ActiveBoots)("UnactiveItems", &PlayerItem::UnactiveItems);
  }

private:
  bool Owns(ItemBase::ItemType type) const;
  void SetItemSki(bool worn);
  static void Show(const std::vector<engine::Ref<engine::GameObject>>& models, bool shown);
  PlayerMovementManager* movement() const;

  engine::Ref<Player> _player;
};

}  // namespace menagerie
