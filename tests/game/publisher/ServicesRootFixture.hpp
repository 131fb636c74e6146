#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "engine/core/Screen.hpp"
#include "engine/data/Resources.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/GameFixture.hpp"
#include "publisher/KLManager.hpp"
#include "support/PointerGestures.hpp"

namespace testing_support {

/// The publisher root made from its shipped template (screens and keyboard included) on a
/// portrait screen, configured directly, with the player's pointer.
class ServicesRootTest : public GameTest, protected PointerGestures {
protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Screen::SetSize(1248, 2688);
  }

  menagerie::KLManager& CreateServicesRoot(const menagerie::PublisherConfig& config = {}) {
    const engine::GameObject* source = engine::Resources::Load("Publisher/KLManager");
    EXPECT_NE(source, nullptr);
    auto* manager = engine::Instantiate(*source).GetComponent<menagerie::KLManager>();
    manager->Configure(config);
    root = manager;
    return *manager;
  }

  /// The object at `path` under the root (names of children, one per level), or null.
  engine::GameObject* Under(std::initializer_list<std::string_view> path) const {
    engine::Transform* at = root ? &root->transform() : nullptr;
    for (std::string_view name : path) at = at ? at->Find(name) : nullptr;
    return at ? &at->gameObject() : nullptr;
  }
  bool Shown(std::initializer_list<std::string_view> path) const {
    const engine::GameObject* object = Under(path);
    return object && object->activeInHierarchy();
  }
  void TapOn(std::initializer_list<std::string_view> path) {
    engine::GameObject* object = Under(path);
    ASSERT_NE(object, nullptr);
    engine::UiSystem::Layout();  // a screen summoned late in the last frame is laid out at the next
    Tap(CentreOf(object->transform()));
  }

  engine::Ref<menagerie::KLManager> root;
};

}  // namespace testing_support
