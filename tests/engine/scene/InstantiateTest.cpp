/*
 * Copies dormant template objects with Instantiate and checks what the copy takes over: authored
 * fields, references, active state and placement. Wanderer lists its copied members in Fields and
 * counts its Awake calls, which shows both what was carried over and when a copy woke.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class Wanderer : public Behaviour {
public:
  float speed = 1.0f;
  Ref<GameObject> marker;
  Ref<Wanderer> partner;
  std::vector<Ref<Transform>> spots;
  int awakes = 0;
  int runtimeOnly = 0;  // not an authored field: never copied
  void Awake() override { ++awakes; }
  static void Fields(FieldList& f) {
    // The base class's fields come first. A member left out of this list, such as awakes, starts
    // at its default in a copy.
    Behaviour::Fields(f);
    f("speed", &Wanderer::speed)("marker", &Wanderer::marker)("partner", &Wanderer::partner)(
        "spots", &Wanderer::spots);
  }
};

class InstantiateTest : public testing_support::EngineTest {};

}  // namespace

TEST_F(InstantiateTest, CopyIsAwakeAndItsReferencesPointIntoTheCopy) {
  auto templ = GameObject::CreateTemplate("Wolf");
  auto& head = GameObject::Create("Head", &templ->transform());
  auto& w = templ->AddComponent<Wanderer>();
  w.speed = 3.5f;
  w.runtimeOnly = 9;
  // Both references point inside the template, one to a child and one to the component itself, so
  // each copy must redirect them to its own parts.
  w.marker = head;
  w.partner = w;
  w.spots = {Ref<Transform>(head.transform())};
  auto& outside = GameObject::Create("Outside");
  auto& other = GameObject::Create("OtherTemplateRef", &templ->transform());
  other.AddComponent<Wanderer>().marker = outside;
  EXPECT_EQ(w.awakes, 0) << "templates stay dormant";

  GameObject& a = Instantiate(*templ, {1, 0, 2}, Transform::FromEuler({0, 90, 0}));
  GameObject& b = Instantiate(*templ, {5, 0, 5}, glm::quat(1, 0, 0, 0));
  auto* wa = a.GetComponent<Wanderer>();
  auto* wb = b.GetComponent<Wanderer>();
  ASSERT_NE(wa, nullptr);
  ASSERT_NE(wb, nullptr);
  EXPECT_EQ(wa->awakes, 1);
  EXPECT_FLOAT_EQ(wa->speed, 3.5f);
  EXPECT_EQ(wa->runtimeOnly, 0);
  EXPECT_EQ(wa->marker.get(), &a.transform().Find("Head")->gameObject());
  EXPECT_EQ(wb->marker.get(), &b.transform().Find("Head")->gameObject());
  EXPECT_EQ(wa->partner.get(), wa);
  EXPECT_EQ(wa->spots.at(0).get(), a.transform().Find("Head"));
  // A reference to an object outside the copied tree stays as it was.
  EXPECT_EQ(a.transform().Find("OtherTemplateRef")->GetComponent<Wanderer>()->marker.get(), &outside);
  EXPECT_EQ(a.name(), "Wolf(Clone)");
  EXPECT_NEAR(a.transform().position().x, 1.0f, 1e-5f);
  // The three roots are outside, a and b; the template and its children are not counted.
  EXPECT_EQ(Scene::Active().rootCount(), 3u);
}

TEST_F(InstantiateTest, InactiveTemplateGivesInactiveCopyThatWakesOnActivation) {
  auto templ = GameObject::CreateTemplate("Sleeper");
  templ->AddComponent<Wanderer>();
  // The copy takes over the template's own active flag, so its Awake waits for SetActive(true).
  templ->SetActive(false);
  GameObject& copy = Instantiate(*templ);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_EQ(copy.GetComponent<Wanderer>()->awakes, 0);
  copy.SetActive(true);
  EXPECT_EQ(copy.GetComponent<Wanderer>()->awakes, 1);
}

TEST_F(InstantiateTest, CopyUnderParentFollowsIt) {
  auto templ = GameObject::CreateTemplate("Bill");
  // The template's position is taken as local to the new parent: (3, 0, 3) plus (0, 1, 0) gives
  // (3, 1, 3).
  templ->transform().SetLocalPosition({0, 1, 0});
  auto& pile = GameObject::Create("Pile");
  pile.transform().SetPosition({3, 0, 3});
  GameObject& bill = Instantiate(*templ, &pile.transform());
  EXPECT_EQ(bill.transform().parent(), &pile.transform());
  EXPECT_NEAR(bill.transform().position().y, 1.0f, 1e-5f);
  EXPECT_NEAR(bill.transform().position().x, 3.0f, 1e-5f);
}
