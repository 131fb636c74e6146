/*
 * Steps whole frames, places a scene object and compares vectors axis by axis for the tween tests.
 */
#pragma once
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/app/Application.hpp"
#include "engine/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"

namespace tween_test {

using testing_support::kFrame;

// The default ease in double precision, independent of the engine's own: 0.5 gives 1 - 0.25 =
// 0.75. It does not clamp t.
inline double OutQuad(double t) { return 1 - (1 - t) * (1 - t); }

/// A fresh engine per case, frames of 1/60 s, and a scene object to tween.
class TweenTest : public testing_support::EngineTest {
protected:
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::Application::Step(kFrame);
  }
  static engine::Transform& NewObject(glm::vec3 position = glm::vec3(0.0f)) {
    engine::Transform& t = engine::GameObject::Create("Tweened").transform();
    t.SetPosition(position);
    return t;
  }
};

// The tolerance is absolute and applies per axis, not to the distance.
inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace tween_test
