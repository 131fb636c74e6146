/*
 * Drives the engine clock by hand to check the base behaviour's helpers: delayed callbacks, screen
 * scale, the destroy hook, menu visibility and the keyboard request. Apart from the screen scale
 * check, a test creates objects through the engine, calls a helper, advances time where the result
 * comes later, and then reads a counter, a flag or a list of received texts. Two pieces of state
 * outlive a test body: the destroy count, which is zeroed before use, and the keyboard opener,
 * which is cleared on teardown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AMenu.hpp"
#include "core/KLBehaviour.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/Screen.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "game/GameFixture.hpp"

using namespace menagerie;
using engine::Application;
using engine::Screen;
using engine::GameObject;

namespace {

// Kept outside the component because the hook adds to it while that component is being destroyed,
// and the test reads it afterwards.
int notQuittingDestroys = 0;

class Counter : public KLBehaviour {
public:
  int calls = 0;
  void OnDestroyNotQuitting() override { ++notQuittingDestroys; }
};

class KLBehaviourTest : public testing_support::GameTest {};

class Menu : public AMenu {};

struct CallbackCase {
  const char* name;
  bool unscaled;
  float timeScale;
  float advanceSeconds;
  bool fires;
};

class InvokeCallbackTest : public testing_support::GameTest,
                           public ::testing::WithParamInterface<CallbackCase> {};

}  // namespace

TEST_P(InvokeCallbackTest, FiresAfterTheDelayOnItsClock) {
  const CallbackCase& c = GetParam();
  auto& counter = GameObject::Create("Counter").AddComponent<Counter>();
  counter.InvokeCallback(2.0f, [&counter] { ++counter.calls; }, c.unscaled);
  // The scale is set after the request, so the delay has to follow its clock as it runs rather
  // than be converted to real seconds at the call.
  engine::Time::SetTimeScale(c.timeScale);
  // Steps of 0.02 s mean a callback can land a little after its due time, so the cases end at 1.9
  // s or 2.05 s and not exactly at the 2.0 s delay.
  Application::Advance(c.advanceSeconds, 0.02f);
  EXPECT_EQ(counter.calls, c.fires ? 1 : 0);
}

// Game time is the advance times the scale: 3.0 s at half speed is 1.5 s, short of the 2.0 s
// delay, and a scale of zero makes no progress at all. The real-time rows keep the game frozen to
// show that the scale does not reach them.
INSTANTIATE_TEST_SUITE_P(
    Clocks, InvokeCallbackTest,
    ::testing::Values(CallbackCase{"GameTimeBeforeDelay", false, 1.0f, 1.9f, false},
                      CallbackCase{"GameTimeAfterDelay", false, 1.0f, 2.05f, true},
                      CallbackCase{"GameTimeFrozen", false, 0.0f, 5.0f, false},
                      CallbackCase{"GameTimeAtHalfSpeed", false, 0.5f, 3.0f, false},
                      CallbackCase{"RealTimeFrozenGame", true, 0.0f, 2.05f, true},
                      CallbackCase{"RealTimeBeforeDelay", true, 0.0f, 1.9f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KLBehaviourTest, InvokeCallbackNeverFiresForADeactivatedOrDestroyedOwner) {
  auto& deactivated = GameObject::Create("Deactivated").AddComponent<Counter>();
  auto& destroyed = GameObject::Create("Destroyed").AddComponent<Counter>();
  int fired = 0;
  deactivated.InvokeCallback(1.0f, [&fired] { ++fired; }, false);
  destroyed.InvokeCallback(1.0f, [&fired] { ++fired; }, true);
  deactivated.gameObject().SetActive(false);
  engine::Destroy(destroyed.gameObject());
  Application::Advance(1.5f);
  // Switching the owner back on must not revive the request. The 1.0 s delay would fit into either
  // 1.5 s stretch, before or after this line.
  deactivated.gameObject().SetActive(true);
  Application::Advance(1.5f);
  EXPECT_EQ(fired, 0);
}

TEST_F(KLBehaviourTest, ScreenScaleIsTheScreenOverTheReferenceResolution) {
  struct Case { int width, height; float w, h; };
  // The first case is the reference size itself. Halving only the height, 1344 / 2688 = 0.5, shows
  // that the two axes are scaled separately.
  for (const Case& c : {Case{1248, 2688, 1.0f, 1.0f}, Case{1248, 1344, 1.0f, 0.5f}, Case{2496, 5376, 2.0f, 2.0f}}) {
    Screen::SetSize(c.width, c.height);
    EXPECT_FLOAT_EQ(KLBehaviour::ScreenScaleW(), c.w) << c.width;
    EXPECT_FLOAT_EQ(KLBehaviour::ScreenScaleH(), c.h) << c.height;
  }
  Screen::SetSize(1248, 2688);
}

TEST_F(KLBehaviourTest, NotQuittingHookRunsOnlyBeforeTheApplicationQuits) {
  notQuittingDestroys = 0;
  engine::DestroyImmediate(GameObject::Create("Before").AddComponent<Counter>().gameObject());
  EXPECT_EQ(notQuittingDestroys, 1);
  // Created before the quit, so the component lives through it and is then destroyed with its
  // quitting flag already set.
  auto& after = GameObject::Create("After").AddComponent<Counter>();
  Application::Quit();
  EXPECT_TRUE(after.isQuitting);
  engine::DestroyImmediate(after.gameObject());
  EXPECT_EQ(notQuittingDestroys, 1);
}

TEST_F(KLBehaviourTest, MenuDisplayAndHideSwitchItsObject) {
  auto& menu = GameObject::Create("Menu").AddComponent<Menu>();
  menu.Hide();
  EXPECT_FALSE(menu.gameObject().activeSelf());
  menu.Display();
  EXPECT_TRUE(menu.gameObject().activeSelf());
}

namespace {

// A keyboard the test closes by hand. While open it reports itself visible; once closed it reports
// the chosen ending, and its text is the same either way.
class ScriptedKeyboard : public TouchKeyboard {
public:
  bool open = true;
  Status closedAs = Status::Done;
  bool active() const override { return open; }
  Status status() const override { return open ? Status::Visible : closedAs; }
  std::string text() const override { return "Zebra"; }
};

struct KeyboardCase {
  const char* name;
  TouchKeyboard::Status closedAs;
  std::vector<std::string> received;
};

class OpenKeyboardTest : public testing_support::GameTest,
                         public ::testing::WithParamInterface<KeyboardCase> {
protected:
  void TearDown() override {
    // The opener is static and its lambda refers to a local variable of the test body, so it must
    // not stay installed after the test.
    KLBehaviour::SetKeyboardOpener({});
    GameTest::TearDown();
  }
};

}  // namespace

TEST_P(OpenKeyboardTest, ActionGetsTheTextOnlyWhenTheKeyboardClosesAsDone) {
  ScriptedKeyboard* keyboard = nullptr;
  KLBehaviour::SetKeyboardOpener([&keyboard](const KeyboardRequest&) {
    auto made = std::make_unique<ScriptedKeyboard>();
    // Ownership leaves with the returned pointer, so the test keeps a plain one to steer the
    // keyboard, which must still be alive when it is closed below.
    keyboard = made.get();
    return made;
  });
  auto& owner = GameObject::Create("Owner").AddComponent<Counter>();
  std::vector<std::string> received;
  owner.OpenKeyboard([&received](const std::string& text) { received.push_back(text); }, KeyboardRequest{});
  ASSERT_NE(keyboard, nullptr);
  Application::Advance(0.5f);
  EXPECT_TRUE(received.empty()) << "nothing while the keyboard is open";
  keyboard->closedAs = GetParam().closedAs;
  // Ending and closing are both set before time moves on, so the waiting owner sees them together
  // at its next check.
  keyboard->open = false;
  Application::Advance(0.5f);
  EXPECT_EQ(received, GetParam().received);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, OpenKeyboardTest,
    ::testing::Values(KeyboardCase{"Done", TouchKeyboard::Status::Done, {"Zebra"}},
                      KeyboardCase{"Canceled", TouchKeyboard::Status::Canceled, {}},
                      KeyboardCase{"LostFocus", TouchKeyboard::Status::LostFocus, {}}),
    [](const auto& info) { return std::string(info.param.name); });
