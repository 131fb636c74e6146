/*
 * Pins how Transform turns local values into world pose and back, through objects made with
 * GameObject::Create and read through their transforms. Hierarchy cases build a parent first, then
 * change pose or parent and compare both the world and the local side, so a setter that updates
 * only one side is caught. The parameterised suite works on the static Euler conversions alone and
 * needs no object. Refused operations are read from the fixture's error list.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class TransformTest : public testing_support::EngineTest {};

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(TransformTest, WorldPoseComposesParentTranslationRotationAndScale) {
  auto& parent = GameObject::Create("P");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  auto& child = GameObject::Create("C", &parent.transform());
  child.transform().SetLocalPosition({0, 0, 1});
  // Yaw 90 turns +Z onto +X; scale 2 doubles the offset.
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  // The inverse path: the world offset from the parent is (0, 0, -4), undoing yaw 90 turns it into
  // (4, 0, 0), and dividing by scale 2 gives local (2, 0, 0).
  child.transform().SetPosition({10, 0, -4});
  ExpectNear(child.transform().localPosition(), {2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
  auto& a = GameObject::Create("A");
  a.transform().SetPosition({5, 0, 5});
  auto& b = GameObject::Create("B");
  b.transform().SetPosition({1, 0, 1});
  b.transform().SetParent(&a.transform(), true);
  ExpectNear(b.transform().position(), {1, 0, 1});
  // Keeping the world pose rewrites the local position as 1 - 5 = -4 on x and z; detaching with
  // false then keeps those numbers, so they become the world position.
  ExpectNear(b.transform().localPosition(), {-4, 0, -4});
  b.transform().SetParent(nullptr, false);
  ExpectNear(b.transform().position(), {-4, 0, -4});
  EXPECT_EQ(a.transform().childCount(), 0u);
}

TEST_F(TransformTest, CannotParentUnderOwnDescendant) {
  auto& a = GameObject::Create("A");
  auto& b = GameObject::Create("B", &a.transform());
  // The cycle must be refused before either link changes, leaving b under a and one error logged.
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(b.transform().parent(), &a.transform());
  EXPECT_EQ(errors.size(), 1u);
}

struct EulerCase {
  glm::vec3 degrees;
};

class EulerRoundTrip : public testing_support::EngineTest, public ::testing::WithParamInterface<EulerCase> {};

TEST_P(EulerRoundTrip, EulerDegreesSurviveAQuaternion) {
  const glm::vec3 d = GetParam().degrees;
  const glm::quat q = Transform::FromEuler(d);
  // Different Euler triples can describe one rotation, as at pitch 90, so the rotations are
  // compared instead of the degrees.
  const glm::quat back = Transform::FromEuler(Transform::ToEuler(q));
  // q and -q are the same rotation, hence the absolute dot product, which is 1 when they match.
  EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << d.x << "," << d.y << "," << d.z;
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}}, EulerCase{{0, 90, 0}}, EulerCase{{30, 45, 60}},
                                           EulerCase{{-20, 200, 10}}, EulerCase{{90, 10, 0}},
                                           EulerCase{{0, 359, 0}}));

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
  auto& a = GameObject::Create("A");
  a.transform().SetEulerAngles({0, -90, 0});
  // -90 reads back as -90 + 360 = 270.
  ExpectNear(a.transform().eulerAngles(), {0, 270, 0}, 1e-3f);
  a.transform().LookAt({0, 0, -5});
  ExpectNear(a.transform().forward(), {0, 0, -1});
}
