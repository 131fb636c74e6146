/*
 * Checks that a template file fills the kinds of field used here, and that copies of it point at
 * their own objects. The first test loads the Wolf fixture and compares its values and references
 * while it lies dormant, with no Awake run. The second instantiates it twice and checks that
 * references and event bindings were moved over to each copy, while the prefab field still leads
 * to the shared cached template.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.hpp"

using namespace engine;
using namespace data_test;

namespace {

class SceneFileTest : public DataTest {
protected:
  void SetUp() override {
    DataTest::SetUp();
    Resources::SetRoot(Fixtures() / "Resources");
  }
};

// The named child must exist, because the result is a reference. The check is an EXPECT since
// gtest's ASSERT macros return nothing and so cannot be used in a function with a return value.
GameObject& Child(GameObject& parent, std::string_view name) {
  Transform* t = parent.transform().Find(name);
  EXPECT_NE(t, nullptr) << name;
  return t->gameObject();
}

}  // namespace

TEST_F(SceneFileTest, TemplateFileGivesEveryFieldKindAndStaysDormant) {
  const GameObject* wolf = Resources::Load("Animals/Wolf");
  ASSERT_NE(wolf, nullptr) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(wolf->name(), "Wolf");
  EXPECT_EQ(wolf->tag(), "Animal");
  EXPECT_FALSE(wolf->isLive());
  EXPECT_EQ(ProbeLog::awakes, 0);

  const Transform& t = wolf->transform();
  EXPECT_EQ(t.localPosition(), glm::vec3(1, 0, 2));
  EXPECT_EQ(t.localScale(), glm::vec3(2, 2, 2));
  // Turning the forward axis checks the rotation by its effect: a quarter turn about y takes (0,
  // 0, 1) to (1, 0, 0). The tolerance absorbs the rounding of sine and cosine.
  const glm::vec3 forward = t.localRotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-5f);

  const auto* s = wolf->GetComponent<DataSampler>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->count, 3);
  EXPECT_FLOAT_EQ(s->speed, 2.5f);
  EXPECT_TRUE(s->flag);
  EXPECT_EQ(s->label, "grey");
  EXPECT_EQ(s->mood, Mood::Angry);
  EXPECT_EQ(s->offset, glm::vec3(0.5f, 1.0f, -1.0f));
  EXPECT_EQ(s->colour, glm::vec4(1.0f, 0.5f, 0.25f, 1.0f)) << "a colour without alpha is opaque";
  EXPECT_EQ(s->weights, (std::vector<float>{0.1f, 0.2f, 0.7f}));

  // Child takes a mutable reference, hence the cast; the template is only looked at through it.
  GameObject& head = Child(const_cast<GameObject&>(*wolf), "Head");
  GameObject& tail = Child(const_cast<GameObject&>(*wolf), "Tail");
  EXPECT_EQ(s->target.get(), &head);
  EXPECT_EQ(s->probe.get(), tail.GetComponent<DataProbe>());
  ASSERT_EQ(s->waypoints.size(), 2u);
  EXPECT_EQ(s->waypoints[0].get(), &head);
  EXPECT_EQ(s->waypoints[1].get(), &tail);
  EXPECT_FALSE(tail.activeSelf());
  EXPECT_FALSE(tail.GetComponent<DataProbe>()->enabled());
  EXPECT_EQ(s->prefab.get(), Resources::Load("Animals/Cub")) << "a template field holds the cached template";
  EXPECT_TRUE(errors.empty());
}

TEST_F(SceneFileTest, EachCopyOfATemplateReferencesItsOwnObjects) {
  const GameObject* wolf = Resources::Load("Animals/Wolf");
  ASSERT_NE(wolf, nullptr);
  GameObject& a = Instantiate(*wolf);
  // The second copy is given a position and the identity rotation (w = 1), while the first keeps
  // the template's own placement. The x checks below therefore expect 5 for this one and 1 for the
  // other.
  GameObject& b = Instantiate(*wolf, {5, 0, 5}, glm::quat(1, 0, 0, 0));

  for (GameObject* copy : {&a, &b}) {
    auto* s = copy->GetComponent<DataSampler>();
    ASSERT_NE(s, nullptr);
    GameObject& head = Child(*copy, "Head");
    GameObject& tail = Child(*copy, "Tail");
    // Comparing with the copy's own Head is the point here: a plain copy of the field would still
    // lead to the template's Head.
    EXPECT_EQ(s->target.get(), &head);
    EXPECT_EQ(s->probe.get(), tail.GetComponent<DataProbe>());
    ASSERT_EQ(s->waypoints.size(), 2u);
    EXPECT_EQ(s->waypoints[0].get(), &head);
    EXPECT_EQ(s->waypoints[1].get(), &tail);
    EXPECT_EQ(s->prefab.get(), Resources::Load("Animals/Cub"));
    EXPECT_EQ(s->mood, Mood::Angry);
    EXPECT_EQ(copy->tag(), "Animal");
  }
  EXPECT_NEAR(a.transform().position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(b.transform().position().x, 5.0f, 1e-5f);
  EXPECT_EQ(ProbeLog::awakes, 2) << "each copy's Head wakes; the inactive Tail does not";

  // The event binding was authored against the template's Head; each copy calls its own.
  a.GetComponent<DataSampler>()->onTap.Invoke();
  // One tap on copy a must leave exactly one ping on its Head and none on the other copy or the
  // template, so a binding that was shared or left behind shows up at once.
  EXPECT_EQ(Child(a, "Head").GetComponent<DataProbe>()->pings, 1);
  EXPECT_EQ(Child(b, "Head").GetComponent<DataProbe>()->pings, 0);
  GameObject& templateHead = Child(const_cast<GameObject&>(*wolf), "Head");
  EXPECT_EQ(templateHead.GetComponent<DataProbe>()->pings, 0);

  // Copies of the template it refers to are independent objects again.
  GameObject& cub = Instantiate(*a.GetComponent<DataSampler>()->prefab);
  EXPECT_EQ(cub.name(), "Cub(Clone)");
  EXPECT_TRUE(cub.isLive());
  EXPECT_TRUE(errors.empty());
}
