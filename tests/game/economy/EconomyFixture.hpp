/*
 * Lets economy tests create stacks and bills by hand on top of the zoo fixture. SetUp registers
 * the economy components once the zoo is ready, and the two builders then put live objects into
 * the scene. A stack is configured while inactive, switched on and stepped once, while a bill is
 * cloned from a loaded template and then priced. Both builders return references into the scene,
 * which are valid only while the object exists.
 */
#pragma once
#include <string>

#include "economy/DropResource.hpp"
#include "economy/EconomyComponents.hpp"
#include "economy/StackBase.hpp"
#include "economy/StackPlayer.hpp"
#include "engine/data/Resources.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/zoo/ZooFixture.hpp"

namespace testing_support {

/// The zoo's keeper and HUD, with stacks and bills built to order.
class EconomyTest : public ZooTest {
protected:
  void SetUp() override {
    ZooTest::SetUp();
    menagerie::RegisterEconomyComponents();
  }

  /// A started stack of `T` at `at` with a 3-unit trigger volume and count labels.
  template <class T = menagerie::StackBase>
  T& MakeStack(glm::vec2 size, int capacity, glm::vec3 at = {20.0f, 0.0f, 0.0f}) {
    auto& object = engine::GameObject::Create("Stack");
    // The object stays inactive until its fields are set, so the stack starts with this size,
    // capacity and these labels when it is activated below.
    object.SetActive(false);
    object.transform().SetPosition(at);
    auto& sphere = object.AddComponent<engine::SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 3.0f;
    T& stack = object.AddComponent<T>();
    stack.typeStack = menagerie::ResourceType::Money;
    stack.stackSize = size;
    stack.spaceStack = {0.5f, 0.2f, 0.4f};
    stack.maxCapacity = capacity;
    stack.container = object;
    stack.showUIStack = true;
    stack.textCurrentStack = Label(object, "Count");
    stack.textMaxSize = Label(object, "Max");
    stack.textSlash = Label(object, "Slash");
    object.SetActive(true);
    Step();
    return stack;
  }

  /// A bill of the shipped template worth `value`, lying at `at`.
  menagerie::DropResource& Bill(int value, glm::vec3 at = {0.0f, 0.0f, 15.0f}, const std::string& name = "Banknote") {
    const engine::GameObject* made = engine::Resources::Load("Economy/" + name);
    EXPECT_NE(made, nullptr);
    auto& drop = *engine::Instantiate(*made, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)).GetComponent<menagerie::DropResource>();
    // The price goes on the clone; the loaded template is const and stays as it was.
    drop.sellPrice = value;
    return drop;
  }

private:
  static engine::Text& Label(engine::GameObject& parent, const std::string& name) {
    auto& object = engine::GameObject::Create(name);
    object.transform().SetParent(&parent.transform(), false);
    return object.AddComponent<engine::Text>();
  }
};

}  // namespace testing_support
