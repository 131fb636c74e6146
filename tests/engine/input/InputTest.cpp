/*
 * Input events are injected, turned into frame state by Application::Step, and read back either by
 * a component during its Update or straight from Input afterwards. Injecting alone changes
 * nothing, so each check of new state needs a Step between the event and the expectation.
 * TapDetector is tested without the engine: it is handed the pointer state, position and time
 * directly.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TapDetector.hpp"
#include "engine/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"

namespace {

using engine::Input;
using engine::Key;

class InputTest : public testing_support::EngineTest {};

// Records what a component sees in Update, the way game code reads input.
class InputProbe : public engine::Behaviour {
public:
  // Overwritten in every Update, so after a Step these hold what that frame showed and no edge
  // lingers from an earlier one.
  bool down = false, up = false, held = false, space = false, spaceDown = false;
  glm::vec2 position{0.0f};
  void Update() override {
    down = Input::pointerDown();
    up = Input::pointerUp();
    held = Input::pointerHeld();
    position = Input::pointerPosition();
    space = Input::GetKey(Key::Space);
    spaceDown = Input::GetKeyDown(Key::Space);
  }
};

TEST_F(InputTest, EventsBecomeTheNextFramesState) {
  auto& probe = engine::GameObject::Create("Probe").AddComponent<InputProbe>();
  Input::InjectPointer({10, 20}, true);
  EXPECT_FALSE(Input::pointerHeld()) << "nothing changes until the frame starts";
  engine::Application::Step(0.016f);
  EXPECT_TRUE(probe.down);
  EXPECT_TRUE(probe.held);
  EXPECT_EQ(probe.position, glm::vec2(10, 20));

  Input::InjectPointerMove({30, 40});
  engine::Application::Step(0.016f);
  EXPECT_FALSE(probe.down) << "down lasts one frame";
  EXPECT_TRUE(probe.held);
  EXPECT_EQ(probe.position, glm::vec2(30, 40));
  // The press position stays where the button went down while the pointer itself has moved on.
  EXPECT_EQ(Input::pointerPressPosition(), glm::vec2(10, 20));

  Input::InjectPointer({30, 40}, false);
  engine::Application::Step(0.016f);
  EXPECT_TRUE(probe.up);
  EXPECT_FALSE(probe.held);

  // A quick click between two frames still shows both edges.
  Input::InjectPointer({5, 5}, true);
  // Both events fall into one Step: each leaves its edge, and held follows the last of them, the
  // release.
  Input::InjectPointer({5, 5}, false);
  engine::Application::Step(0.016f);
  EXPECT_TRUE(probe.down);
  EXPECT_TRUE(probe.up);
  EXPECT_FALSE(probe.held);
}

TEST_F(InputTest, KeysReportHeldDownAndUp) {
  auto& probe = engine::GameObject::Create("Probe").AddComponent<InputProbe>();
  Input::InjectKey(Key::Space, true);
  Input::InjectKey(Key::Space, true);  // a repeated press is not a new press
  engine::Application::Step(0.016f);
  EXPECT_TRUE(probe.space);
  EXPECT_TRUE(probe.spaceDown);
  // With no new event the key stays held, but its down edge is over.
  engine::Application::Step(0.016f);
  EXPECT_TRUE(probe.space);
  EXPECT_FALSE(probe.spaceDown);
  Input::InjectKey(Key::Space, false);
  engine::Application::Step(0.016f);
  EXPECT_FALSE(probe.space);
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  EXPECT_FALSE(Input::GetKey(Key::A));
}

TEST_F(InputTest, ResetForgetsEverything) {
  Input::InjectPointer({1, 1}, true);
  Input::InjectKey(Key::W, true);
  // The press has to become state first, otherwise Reset would only be tested against events still
  // waiting.
  engine::Application::Step(0.016f);
  engine::Application::Reset();
  // A further frame would bring out any event that had survived the Reset.
  engine::Application::Step(0.016f);
  EXPECT_FALSE(Input::pointerHeld());
  EXPECT_FALSE(Input::GetKey(Key::W));
}

TEST(TapDetector, TellsTapsFromDragsAndLongPresses) {
  struct Case {
    const char* name;
    double releaseAfter;  // seconds
    glm::vec2 wander;     // largest offset while held, pixels
    glm::vec2 release;    // offset at release
    bool tap;
  };
  // The time limit is inclusive, as 0.25 s still taps. The wobble of (8, 8) is about 11.3 px from
  // the start, inside 12, while 13 px at release is outside. The last case ends where it began, so
  // only the 30 px seen on the way can refuse it.
  const Case cases[] = {
      {"quick still press", 0.1, {0, 0}, {0, 0}, true},
      {"at the time limit", 0.25, {0, 0}, {0, 0}, true},
      {"too long", 0.3, {0, 0}, {0, 0}, false},
      {"small wobble", 0.1, {8, 8}, {5, 0}, true},
      {"released too far", 0.1, {0, 0}, {13, 0}, false},
      {"strayed and came back", 0.2, {0, 30}, {0, 0}, false},
  };
  const engine::TapDetector::Limits limits;  // 0.25 s, 12 px
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new detector for each case keeps one gesture's start and strayed distance out of the next.
    engine::TapDetector taps;
    const glm::vec2 start(100, 100);
    // The flags are down, held and up for the frame. Starting at 1.0 keeps the limit case exact,
    // since 1.25 - 1.0 is 0.25 without rounding.
    EXPECT_FALSE(taps.Update(true, true, false, start, 1.0, limits));
    // The wander is shown only halfway through the hold, so the detector must remember it until
    // the release.
    EXPECT_FALSE(taps.Update(false, true, false, start + c.wander, 1.0 + c.releaseAfter / 2, limits));
    EXPECT_EQ(taps.Update(false, false, true, start + c.release, 1.0 + c.releaseAfter, limits), c.tap);
    EXPECT_FALSE(taps.Update(false, false, false, start, 2.0, limits)) << "a tap ends once";
  }
}

}  // namespace
