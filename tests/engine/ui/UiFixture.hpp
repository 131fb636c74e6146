/*
 * Gives the UI tests a fresh engine at a fixed screen size and short builders for object trees.
 * Each builder creates a GameObject, adds its components and returns a reference to the one a test
 * is likely to change. They stack: MakeButton builds on MakeImage, which builds on MakeRect.
 * Nothing is laid out here, so a test has to run a layout or a frame before it reads screen rects.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Screen.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "support/EngineFixture.hpp"
#include "support/PointerGestures.hpp"

namespace ui_test {

/// A fresh engine with a portrait screen, plus builders for UI trees and pointer gestures.
class UiTest : public testing_support::EngineTest, protected testing_support::PointerGestures {
protected:
  // A derived fixture must call this first in its own SetUp, since the engine has to be up before
  // objects are created or the renderer is started.
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetSize(1248, 2688);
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
    // Taking any Component as the parent lets a canvas, an image or a button be passed directly;
    // the new object hangs under that component's transform.
    auto& go = engine::GameObject::Create(name, &parent.transform());
    auto& rt = go.AddComponent<engine::RectTransform>();
    // Both corners share one anchor, so sizeDelta is the full size. A test that wants a stretched
    // rect moves anchorMax afterwards.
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
    // The button goes on the image's own object, so GetComponent<Image> on the button finds its
    // graphic.
    return image.gameObject().AddComponent<engine::Button>();
  }

  using PointerGestures::CentreOf;
  using PointerGestures::Frame;
  using PointerGestures::Press;
  using PointerGestures::Release;
  using PointerGestures::Tap;
};

}  // namespace ui_test
