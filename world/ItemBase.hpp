#pragma once
#include <cstdint>
#include <utility>

#include "core/KLBehaviour.hpp"
#include "engine/scene/FieldTraits.hpp"

namespace menagerie {

class DataManager;

/// A piece of equipment the keeper can own: skis, ice skates or boots. Owning one is a flag in
/// the save store, set for good by its pickup; the kinds below say which flag.
class ItemBase : public KLBehaviour {
public:
  enum class ItemType : std::int32_t { None = 0, Skis = 1, IceSkates = 2, Boots = 3 };

  /// Set by the kind when it loads.
  ItemType itemType = ItemType::None;
  /// Whether the item is unlocked, as last loaded or saved.
  bool isPossessed = false;

  /// Each kind sets its itemType and reads isPossessed from its unlock flag.
  virtual void OnLoadAction() {}
  /// Shows this object when `isActive` and the item is owned, hides it otherwise.
  virtual void ActiveItem(bool isActive);
  /// Unlocks the item: isPossessed, the save store's flag, and one analytics event the first
  /// time the flag goes from locked to unlocked.
  virtual void SaveIt();

  /// The unlock flag of `type` in `data` (false for None or without a save store).
  static bool IsUnlocked(const DataManager* data, ItemType type);
  /// "Skis", "IceSkates", "Boots" or "None".
  static const char* Name(ItemType type);
  /// The analytics event an unlock writes: {"event": "item_unlocked", "item", "itemType", "x", "z"},
  /// the last two where in the park the item was found.
  static constexpr const char* UNLOCK_EVENT = "item_unlocked";

  void Start() override { OnLoadAction(); }

  static void Fields(engine::FieldList& f);

protected:
  void LoadAs(ItemType type);
};

class ItemSkis final : public ItemBase {
public:
  void OnLoadAction() override { LoadAs(ItemType::Skis); }
};

class ItemIceSkates final : public ItemBase {
public:
  void OnLoadAction() override { LoadAs(ItemType::IceSkates); }
};

class ItemBoots final : public ItemBase {
public:
  void OnLoadAction() override { LoadAs(ItemType::Boots); }
};

}  // namespace menagerie

template <>
struct engine::EnumNames<menagerie::ItemBase::ItemType> {
  using T = menagerie::ItemBase::ItemType;
  static constexpr std::pair<T, const char*> values[] = {
      {T::None, "None"}, {T::Skis, "Skis"}, {T::IceSkates, "IceSkates"}, {T::Boots, "Boots"}};
};
