/*
 * Checks that a runner's frame connects the scene, the UI, the camera and pointer input to each
 * other. SetUp starts the runner first and then builds a small scene, and each test calls Run with
 * a map from frame number to gesture. The frame hook plays those gestures, which inject pointer
 * states at positions computed from the live layout and camera. Results are read after the run
 * from the renderer's statistics, the sprite list and two counters, one for button clicks and one
 * for world taps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/app/AppRunner.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/Tappable.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class TapCounter : public Tappable {
public:
  int taps = 0;
  void OnTap() override { ++taps; }
};

/// A headless runner over a small park: a camera, a keeper to tap, a screen button and a
/// world-space badge, with pointer gestures fed by the frame hook as the window would.
class FrameWiringTest : public testing_support::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    RunSettings settings;
    settings.headless = true;
    // Half a second is 30 frames of 1/60 s, so gestures must use frame numbers from 0 to 29 to be
    // played.
    settings.seconds = 0.5;
    settings.windowSize = glm::ivec2(540, 1170);
    ASSERT_TRUE(runner.Start(settings));

    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0.0f, 10.0f, 10.0f});
    eye.transform().LookAt(glm::vec3(0.0f));
    eye.AddComponent<Camera>();

    GameObject& keeper = GameObject::Create("Keeper");
    keeper.AddComponent<MeshRenderer>().SetModel("Keeper");
    tappable = &keeper.AddComponent<TapCounter>();
    // The same point that KeeperOnScreen projects, so a press at that screen position aims at the
    // middle of the tap target. Move one and the other must follow.
    tappable->center = {0.0f, 1.0f, 0.0f};

    GameObject& hud = GameObject::Create("Hud");
    hud.AddComponent<RectTransform>();
    hud.AddComponent<Canvas>();
    GameObject& buy = GameObject::Create("Buy", &hud.transform());
    auto& rect = buy.AddComponent<RectTransform>();
    buttonRect = &rect;
    rect.SetAnchors({0.5f, 0.9f}, {0.5f, 0.9f});
    rect.sizeDelta = {400.0f, 160.0f};
    buy.AddComponent<Image>();
    buy.AddComponent<Button>().onClick.runtime.AddListener([this] { ++clicks; });

    GameObject& badge = GameObject::Create("Badge");
    badge.transform().SetPosition({2.0f, 2.5f, 0.0f});
    badge.AddComponent<RectTransform>().sizeDelta = {100.0f, 40.0f};
    badge.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
    badge.AddComponent<Image>();
  }

  // Runs the loop with `gestures[frame]` called at the start of that frame.
  void Run(std::map<long, std::function<void()>> gestures) {
    // The map is captured by value, because the runner keeps the hook after this function's
    // parameter is gone. frames() counts finished frames, so key 2 plays at the start of the third
    // frame.
    runner.SetFrameHook([this, gestures](float) {
      if (auto it = gestures.find(runner.frames()); it != gestures.end()) it->second();
    });
    ASSERT_TRUE(runner.Run());
  }

  glm::vec2 ButtonCentre() const {
    // Lays out first, because the hook calls this before the frame's own work and the rectangle
    // read next must be current. That rectangle holds a corner in x and y and the size in z and w,
    // so the centre is the corner plus half the size.
    UiSystem::Layout();
    const glm::vec4 r = buttonRect->screenRect();
    return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
  }
  static glm::vec2 KeeperOnScreen() { return glm::vec2(Camera::main()->WorldToScreenPoint({0.0f, 1.0f, 0.0f})); }

  AppRunner runner;
  TapCounter* tappable = nullptr;
  RectTransform* buttonRect = nullptr;
  int clicks = 0;
};

TEST_F(FrameWiringTest, TheRunnersRendererShowsTheSceneWithTheUiAndWorldCanvasesOverIt) {
  Run({});
  const FrameStats& drawn = runner.renderer().lastFrameStats();
  EXPECT_GT(drawn.litDrawCalls, 0) << "the scene went to another renderer";
  EXPECT_GT(drawn.uiDrawCalls, 0) << "the UI was not submitted to the runner's renderer";
  // Two objects carry an Image, Buy and Badge. The Hud has a canvas but no image, so it adds no
  // sprite.
  EXPECT_EQ(UiSystem::lastSprites().size(), 2u) << "the button and the world badge, which needs the camera";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(FrameWiringTest, InjectedPointerReachesButtonsAndWorldTapsThroughTheCamera) {
  // Each gesture is a press and then a release one frame later, so that both states are seen by a
  // frame. The positions are computed inside the lambdas, when the frame is reached, not when the
  // map is built.
  Run({{2, [this] { Input::InjectPointer(ButtonCentre(), true); }},
       {3, [this] { Input::InjectPointer(ButtonCentre(), false); }},
       {10, [] { Input::InjectPointer(KeeperOnScreen(), true); }},
       {11, [] { Input::InjectPointer(KeeperOnScreen(), false); }}});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(tappable->taps, 1) << "a press on the button must not count as a world tap";
}

}  // namespace
