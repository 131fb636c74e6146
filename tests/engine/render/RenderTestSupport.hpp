#pragma once
#include <gtest/gtest.h>

#include "engine/app/Application.hpp"
#include "engine/core/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"

namespace render_test {

/// A fresh engine with the headless render module and a main camera at `eye` looking at
/// `target`.
class RenderTest : public testing_support::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    screen_ = {engine::Screen::width(), engine::Screen::height()};
  }
  // The screen size outlives Application::Reset; later tests expect the one they started with.
  void TearDown() override {
    engine::Screen::SetSize(screen_.x, screen_.y);
    EngineTest::TearDown();
  }

  engine::Camera& MakeCamera(glm::vec3 eye = {0.0f, 12.0f, -12.0f}, glm::vec3 target = glm::vec3(0.0f)) {
    engine::GameObject& o = engine::GameObject::Create("Main Camera");
    o.SetTag("MainCamera");
    o.transform().SetPosition(eye);
    o.transform().LookAt(target);
    return o.AddComponent<engine::Camera>();
  }

  /// Runs one frame and returns what it drew.
  const engine::FrameStats& Frame(float seconds = 1.0f / 60.0f) {
    engine::Application::Step(seconds);
    return engine::RenderModule::Instance().lastFrameStats();
  }

private:
  glm::ivec2 screen_{0};
};

}  // namespace render_test
