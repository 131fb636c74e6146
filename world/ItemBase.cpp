#include "world/ItemBase.hpp"

#include <nlohmann/json.hpp>

#include "core/DataManager.hpp"
#include "engine/scene/ComponentType.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"

namespace menagerie {

void ItemBase::Fields(engine::FieldList& f) {
  Behaviour::Fields(f);
  f("itemType", &ItemBase::itemType)("isPossessed", &ItemBase::isPossessed);
}

bool ItemBase::IsUnlocked(const DataManager* data, ItemType type) {
  if (!data) return false;
  switch (type) {
    case ItemType::Skis: return data->GetItemSkiIsUnlocked();
    case ItemType::IceSkates: return data->GetItemIceSkatesIsUnlocked();
    case ItemType::Boots: return data->GetItemBootsIsUnlocked();
    case ItemType::None: break;
  }
  return false;
}

const char* ItemBase::Name(ItemType type) {
  for (const auto& [value, name] : engine::EnumNames<ItemType>::values)
    if (value == type) return name;
  return "None";
}

void ItemBase::LoadAs(ItemType type) {
  itemType = type;
  isPossessed = IsUnlocked(dataManager(), type);
}

void ItemBase::ActiveItem(bool isActive) { gameObject().SetActive(isActive && isPossessed); }

void ItemBase::SaveIt() {
  isPossessed = true;
  DataManager* data = dataManager();
  if (!data || itemType == ItemType::None) return;
  const bool wasUnlocked = IsUnlocked(data, itemType);
  switch (itemType) {
    case ItemType::Skis: data->SetItemSkiIsUnlocked(true); break;
    case ItemType::IceSkates: data->SetItemIceSkatesIsUnlocked(true); break;
    case ItemType::Boots: data->SetItemBootsIsUnlocked(true); break;
    case ItemType::None: break;
  }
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
