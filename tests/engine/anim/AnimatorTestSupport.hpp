/*
 * Gives animator tests a ready-made character: Keeper() creates a game object with an Animator,
 * fills in its parameters and clips, and returns the component for a test to drive.
 */
#pragma once
#include "engine/anim/Animator.hpp"
#include "engine/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"

namespace anim_test {

using testing_support::kFrame;

class AnimatorTest : public testing_support::EngineTest {
protected:
  // A keeper with the usual locomotion rules: jump on a trigger, sit, run, walk, else idle.
  static engine::Animator& Keeper() {
    using engine::AnimatorCondition;
    using engine::AnimatorParameterType;
    auto& a = engine::GameObject::Create("Keeper").AddComponent<engine::Animator>();
    a.parameters = {{"Speed", AnimatorParameterType::Float, 0.0f},
                    {"Sitting", AnimatorParameterType::Bool, 0.0f},
                    {"Mood", AnimatorParameterType::Int, 0.0f},
                    {"Jump", AnimatorParameterType::Trigger, 0.0f}};
    // The second string names the parameter a clip's condition reads, so it must match an entry
    // above. At Speed 5 both Run and Walk hold, hence Run stands first.
    a.clips = {{"Jump", "Jump", AnimatorCondition::If, 0.0f, 0.5f},
               {"Sit", "Sitting", AnimatorCondition::If, 0.0f},
               {"Happy", "Mood", AnimatorCondition::Equals, 2.0f},
               {"Run", "Speed", AnimatorCondition::Greater, 4.0f},
               {"Walk", "Speed", AnimatorCondition::Greater, 0.1f}};
    return a;
  }
};

}  // namespace anim_test
