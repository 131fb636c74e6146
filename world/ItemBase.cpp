/*
 * Ties each kind of equipment to its own flag in the save store through one table, so querying,
 * loading and saving share a single lookup. A kind's load hook calls LoadAs, which copies the
 * stored flag into isPossessed; ActiveItem then works from that copy, not from the store. SaveIt
 * goes the other way, setting the copy first and then the flag.
 */
#include "world/ItemBase.hpp"

#include <nlohmann/json.hpp>

#include "core/DataManager.hpp"
#include "engine/scene/ComponentType.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"

namespace menagerie {
namespace {

// Each kind's unlock flag in the save store.
struct UnlockFlag {
  ItemBase::ItemType type;
  bool (DataManager::*get)() const;
  void (DataManager::*set)(bool);
};

constexpr UnlockFlag kUnlockFlags[] = {
    {ItemBase::ItemType::Skis, &DataManager::GetItemSkiIsUnlocked, &DataManager::SetItemSkiIsUnlocked},
    {ItemBase::ItemType::IceSkates, &DataManager::GetItemIceSkatesIsUnlocked, &DataManager::SetItemIceSkatesIsUnlocked},
    {ItemBase::ItemType::Boots, &DataManager::GetItemBootsIsUnlocked, &DataManager::SetItemBootsIsUnlocked},
};

// Null for None, which has no row in the table; callers test the result before they use its member
// pointers.
const UnlockFlag* FlagOf(ItemBase::ItemType type) {
  for (const UnlockFlag& flag : kUnlockFlags)
    if (flag.type == type) return &flag;
  return nullptr;
}

}  // namespace

void ItemBase::Fields(engine::FieldList& f) {
  Behaviour::Fields(f);
  f("itemType", &ItemBase::itemType)("isPossessed", &ItemBase::isPossessed);
}

bool ItemBase::IsUnlocked(const DataManager* data, ItemType type) {
  const UnlockFlag* flag = FlagOf(type);
  return data && flag && (data->*flag->get)();
}

const char* ItemBase::Name(ItemType type) { return engine::EnumName(type, "None"); }

void ItemBase::LoadAs(ItemType type) {
  itemType = type;
  isPossessed = IsUnlocked(dataManager(), type);
}

void ItemBase::ActiveItem(bool isActive) { gameObject().SetActive(isActive && isPossessed); }

void ItemBase::SaveIt() {
  isPossessed = true;
  DataManager* data = dataManager();
  const UnlockFlag* flag = FlagOf(itemType);
  // Without a save store or a row for the kind, this object still counts as owned, but nothing is
  // stored or logged.
  if (!data || !flag) return;
  // Must be read before the setter below, or a first unlock would look like a repeat and go
  // unlogged.
  const bool wasUnlocked = (data->*flag->get)();
  (data->*flag->set)(true);
  // A second pickup of an item already owned unlocks nothing new, so the log books one unlock.
  if (KLManager* publisher = klManager(); publisher && !wasUnlocked) {
    const glm::vec3 at = transform().position();
    publisher->analyticsManager().LogEvent(UNLOCK_EVENT, {{"item", Name(itemType)},
                                                          {"itemType", static_cast<int>(itemType)},
                                                          {"x", at.x},
                                                          {"z", at.z}});
  }
}

}  // namespace menagerie
