/*
 * Writes scene files into a temporary folder, loads them through SceneManager and checks the
 * components that come out. The first test compares loaded fields with the JSON and then runs
 * fixed steps, to show that the loaded colliders take part in physics. The second expects a field
 * of the wrong kind to fail the load with one readable error. The component type, the files and
 * the root folder must be in place before LoadScene is called.
 */
#include "../data/DataTestSupport.hpp"
#include "PhysicsTestSupport.hpp"
#include "engine/data/SceneManager.hpp"

using namespace engine;
using namespace physics_test;

namespace {

// The desk stands 1 m from the keeper, inside the trigger sphere of radius 2 but clear of the
// capsule of radius 0.4. Only the disabled box keeps the two from meeting at the start.
constexpr const char* kYard = R"({ "objects": [
  { "name": "Keeper", "tag": "Player",
    "components": [
      { "type": "Rigidbody", "isKinematic": true, "useGravity": false, "drag": 0.5, "mass": 70,
        "freezeRotation": true },
      { "type": "CapsuleCollider", "radius": 0.4, "center": [0, 1, 0] },
      { "type": "SphereCollider", "isTrigger": true, "radius": 2 },
      { "type": "TriggerLog" } ] },
  { "name": "Desk", "tag": "Desk", "transform": { "position": [1, 0, 0], "rotation": [0, 90, 0] },
    "components": [ { "type": "BoxCollider", "size": [2, 1, 0.5], "center": [0, 0, 0.25],
                      "enabled": false } ] }
] })";

class PhysicsSceneFile : public PhysicsTest {
protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // The scene names TriggerLog, which belongs to these tests, so it is registered before a file
    // that uses it is loaded.
    ComponentRegistry::Register<TriggerLog>();
  }
  data_test::TempFolder folder;
};

}  // namespace

TEST_F(PhysicsSceneFile, LoadsEveryPhysicsFieldAndTheComponentsWork) {
  folder.Write("catalogue.json", R"({"scenes": ["Yard"]})");
  folder.Write("Yard.json", kYard);
  SceneManager::SetRoot(folder.path());
  // The message checks for an empty list first, since a load could fail without logging and
  // errors[0] would then be out of range.
  ASSERT_TRUE(SceneManager::LoadScene("Yard")) << (errors.empty() ? "" : errors[0]);

  GameObject* keeper = Scene::Find("Keeper");
  GameObject* desk = Scene::Find("Desk");
  ASSERT_NE(keeper, nullptr);
  ASSERT_NE(desk, nullptr);
  const auto& rb = *keeper->GetComponent<Rigidbody>();
  EXPECT_TRUE(rb.isKinematic);
  EXPECT_FALSE(rb.useGravity);
  EXPECT_FLOAT_EQ(rb.drag, 0.5f);
  EXPECT_FLOAT_EQ(rb.mass, 70.0f);
  EXPECT_TRUE(rb.freezeRotation);
  const auto& capsule = *keeper->GetComponent<CapsuleCollider>();
  EXPECT_FLOAT_EQ(capsule.radius, 0.4f);
  EXPECT_EQ(capsule.center, glm::vec3(0, 1, 0));
  EXPECT_FALSE(capsule.isTrigger);
  const auto& zone = *keeper->GetComponent<SphereCollider>();
  EXPECT_TRUE(zone.isTrigger);
  EXPECT_FLOAT_EQ(zone.radius, 2.0f);
  auto& box = *desk->GetComponent<BoxCollider>();
  EXPECT_EQ(box.size, glm::vec3(2, 1, 0.5f));
  EXPECT_EQ(box.center, glm::vec3(0, 0, 0.25f));
  EXPECT_FALSE(box.enabled());

  Steps(1);
  EXPECT_TRUE(Journal().empty()) << "the desk's box is disabled";
  // Nothing moves here: enabling the collider alone has to start the overlap by the next step.
  box.SetEnabled(true);
  Steps(1);
  // The desk carries no TriggerLog, so only the keeper's side of the meeting is written.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Keeper:Enter:Desk"}));
  EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(PhysicsSceneFile, RefusesAFieldOfTheWrongKind) {
  folder.Write("catalogue.json", R"({"scenes": ["Bad"]})");
  folder.Write("Bad.json", R"({ "objects": [ { "name": "Ball",
    "components": [ { "type": "SphereCollider", "radius": "large" } ] } ] })");
  SceneManager::SetRoot(folder.path());
  EXPECT_FALSE(SceneManager::LoadScene("Bad"));
  ASSERT_EQ(errors.size(), 1u);
  // The error has to name both the field and the kind of value expected, so that someone editing
  // the scene can find the mistake.
  EXPECT_NE(errors[0].find("radius"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("a number"), std::string::npos) << errors[0];
}
