#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.hpp"
#include "engine/data/Resources.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Transform.hpp"
#include "game/player/KeeperFixture.hpp"
#include "publisher/AnalyticsManager.hpp"
#include "world/ItemBase.hpp"
#include "world/PlayerItem.hpp"
#include "world/WornGear.hpp"

namespace testing_support {

/// The walking keeper dressed as the park dresses it: the keeper model with its gear shown by
/// WornGear objects, the "ItemSki" animator bool and the equipment rule, over a fresh save.
class EquipmentTest : public KeeperTest {
protected:
  using ItemType = menagerie::ItemBase::ItemType;

  menagerie::PlayerItem& Dress() {
    Play();
    animator->AddParameter(menagerie::PlayerItem::ITEM_SKI, engine::AnimatorParameterType::Bool);
    model = &animator->gameObject().AddComponent<engine::MeshRenderer>();
    model->SetModel("Keeper");
    items = &keeper->gameObject().AddComponent<menagerie::PlayerItem>();
    items->ski = &Gear("Skis", "skis");
    items->iceSki = {&Gear("IceSkates", "skates")};
    items->boots = {&Gear("Boots", "boots")};
    return *items;
  }

  void Unlock(ItemType type) {
    switch (type) {
      case ItemType::Skis: data->SetItemSkiIsUnlocked(true); break;
      case ItemType::IceSkates: data->SetItemIceSkatesIsUnlocked(true); break;
      case ItemType::Boots: data->SetItemBootsIsUnlocked(true); break;
      case ItemType::None: break;
    }
  }

  /// The groups of winter gear the keeper's model shows, in the model's order.
  std::vector<std::string> WornGroups() const {
    std::vector<std::string> shown;
    for (const char* group : {"skis", "skates", "boots"})
      if (model->IsGroupVisible(group)) shown.emplace_back(group);
    return shown;
  }

  bool ItemSki() const { return animator->GetBool(menagerie::PlayerItem::ITEM_SKI); }

  static void HoldRight(bool down = true) { engine::Input::InjectKey(engine::Key::D, down); }

  /// A copy of the template at `path` at `position`.
  static engine::GameObject& Spawn(const char* path, glm::vec3 position) {
    const engine::GameObject* original = engine::Resources::Load(path);
    EXPECT_NE(original, nullptr) << path;
    return engine::Instantiate(*original, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }

  /// Every analytics event of `name` logged so far.
  static std::vector<nlohmann::json> Events(const std::string& name) {
    std::vector<nlohmann::json> found;
    std::ifstream in(menagerie::AnalyticsManager::File());
    for (std::string line; std::getline(in, line);) {
      nlohmann::json event = nlohmann::json::parse(line);
      if (event.value("event", "") == name) found.push_back(std::move(event));
    }
    return found;
  }

  engine::MeshRenderer* model = nullptr;
  menagerie::PlayerItem* items = nullptr;

private:
  engine::GameObject& Gear(const char* name, const char* group) {
    auto& gear = engine::GameObject::Create(name);
    gear.SetActive(false);
    gear.AddComponent<menagerie::WornGear>().group = group;
    gear.transform().SetParent(&model->transform(), false);
    return gear;
  }
};

}  // namespace testing_support
