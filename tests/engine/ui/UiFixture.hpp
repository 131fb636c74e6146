#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "support/EngineFixture.hpp"

namespace ui_test {

/// A fresh engine with a portrait screen, plus builders for UI trees and pointer gestures.
class UiTest : public testing_support::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Application::SetScreenSize(1248, 2688);
  }

  engine::Canvas& MakeCanvas(const std::string& name = "Canvas", float match = 0.5f) {
    auto& go = engine::GameObject::Create(name);
    go.AddComponent<engine::RectTransform>();
    auto& canvas = go.AddComponent<engine::Canvas>();
    canvas.matchWidthOrHeight = match;
    return canvas;
  }

  /// A child with a RectTransform anchored at `anchor` (both corners), pivot `pivot`.
  engine::RectTransform& MakeRect(engine::Component& parent, const std::string& name, glm::vec2 anchor,
                                  glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    auto& go = engine::GameObject::Create(name, &parent.transform());
    auto& rt = go.AddComponent<engine::RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
  }

  /// A centred image of `size` canvas units at `position` from the parent's centre.
  engine::Image& MakeImage(engine::Component& parent, const std::string& name, glm::vec2 position,
                           glm::vec2 size) {
    auto& rt = MakeRect(parent, name, glm::vec2(0.5f), glm::vec2(0.5f), position, size);
    return rt.gameObject().AddComponent<engine::Image>();
  }

  engine::Button& MakeButton(engine::Component& parent, const std::string& name, glm::vec2 position,
                             glm::vec2 size) {
    auto& image = MakeImage(parent, name, position, size);
    return image.gameObject().AddComponent<engine::Button>();
  }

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

}  // namespace ui_test
