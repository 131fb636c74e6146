#pragma once
#include <glm/vec2.hpp>

#include "engine/app/Application.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Component.hpp"
#include "engine/ui/RectTransform.hpp"

namespace testing_support {

/// Pointer gestures as a player makes them, one frame of 1/60 s per step, through engine::Input.
struct PointerGestures {
  /// Centre of an element in screen pixels after the current layout.
  static glm::vec2 CentreOf(const engine::Component& c) {
    const auto* rt = c.GetComponent<engine::RectTransform>();
    const glm::vec4 r = rt->screenRect();
    return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
  }

  static void Frame() { engine::Application::Step(1.0f / 60.0f); }
  static void Press(glm::vec2 at) {
    engine::Input::InjectPointer(at, true);
    Frame();
  }
  static void Release(glm::vec2 at) {
    engine::Input::InjectPointer(at, false);
    Frame();
  }
  static void Tap(glm::vec2 at) {
    Press(at);
    Release(at);
  }
};

}  // namespace testing_support
