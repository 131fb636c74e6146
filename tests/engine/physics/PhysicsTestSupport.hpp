/*
 * Gives the physics tests short ways to build objects, run fixed steps and record trigger
 * callbacks. A test calls Make for the object, then Sphere or Box for its shape, and Steps to let
 * time pass. TriggerLog components write into one shared journal, which the fixture empties before
 * each test and Journal hands out for comparison.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "support/EngineFixture.hpp"

namespace physics_test {

// None means no Rigidbody at all, which NameOf prints as "Static".
enum class BodyKind { None, Dynamic, Kinematic };

inline const char* NameOf(BodyKind k) {
  switch (k) {
    case BodyKind::None: return "Static";
    case BodyKind::Dynamic: return "Dynamic";
    case BodyKind::Kinematic: return "Kinematic";
  }
  return "?";
}

/// Every trigger callback any TriggerLog saw, in order, as "Receiver:Enter:Other".
struct TriggerJournal {
  // Static, so it outlives the objects that write to it and would carry lines from one test to the
  // next if SetUp did not clear it.
  static inline std::vector<std::string> lines;
};

/// Writes its object's trigger callbacks to the journal.
class TriggerLog : public engine::Behaviour {
public:
  // Counted per component, so a test can check one receiver without sorting out the shared
  // journal.
  int enters = 0;
  int exits = 0;
  void OnTriggerEnter(engine::Collider& other) override {
    ++enters;
    TriggerJournal::lines.push_back(name() + ":Enter:" + other.name());
  }
  void OnTriggerExit(engine::Collider& other) override {
    ++exits;
    TriggerJournal::lines.push_back(name() + ":Exit:" + other.name());
  }
};

/// Moves its object by a fixed offset every fixed step, as game code moving a transform does.
class StepMover : public engine::Behaviour {
public:
  glm::vec3 perStep{0.0f};
  void FixedUpdate() override { transform().Translate(perStep); }
};

class PhysicsTest : public testing_support::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    TriggerJournal::lines.clear();
  }

  // Places the object before adding the Rigidbody, so the body is created where it belongs. No
  // collider is added.
  static engine::GameObject& Make(const std::string& name, glm::vec3 position, BodyKind body) {
    engine::GameObject& o = engine::GameObject::Create(name);
    o.transform().SetPosition(position);
    if (body != BodyKind::None) o.AddComponent<engine::Rigidbody>().isKinematic = body == BodyKind::Kinematic;
    return o;
  }
  static engine::SphereCollider& Sphere(engine::GameObject& o, float radius, bool trigger) {
    auto& s = o.AddComponent<engine::SphereCollider>();
    s.radius = radius;
    s.isTrigger = trigger;
    return s;
  }
  static engine::BoxCollider& Box(engine::GameObject& o, glm::vec3 size, bool trigger) {
    auto& b = o.AddComponent<engine::BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
    return b;
  }
  /// Whole fixed steps of game time.
  static void Steps(int count) {
    // One call per step keeps frames and fixed steps in line, so a test can look at the state
    // after each step.
    for (int i = 0; i < count; ++i) engine::Application::Step(engine::Time::fixedDeltaTime);
  }
  static std::vector<std::string>& Journal() { return TriggerJournal::lines; }
};

}  // namespace physics_test
