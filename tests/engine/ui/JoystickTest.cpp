/*
 * Checks how a joystick that appears under the thumb turns drags and keys into axis values. Build
 * makes a canvas with a full-screen joystick area, its base and knob images, and a button that
 * competes for presses. Tests inject pointer or key state, run a frame, then read Horizontal,
 * Vertical and Direction. Screen y grows downwards while Vertical grows upwards, so a drag up the
 * screen has a negative y and gives a positive value.
 */
#include "engine/ui/FloatingJoystick.hpp"
#include "engine/ui/UiFixture.hpp"
#include "engine/core/Screen.hpp"

namespace ui_test {
namespace {

using engine::FloatingJoystick;
using engine::Input;
using engine::Key;

class JoystickTest : public UiTest {
protected:
  // Called by each test and not from SetUp, because the drag test has to set the screen size
  // before the canvas exists.
  void Build() {
    canvas = &MakeCanvas();
    auto& area = MakeRect(*canvas, "Joystick", {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    area.Stretch();
    joystick = &area.gameObject().AddComponent<FloatingJoystick>();
    auto& base = MakeRect(area, "Base", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    base.gameObject().AddComponent<engine::Image>();
    auto& knob = MakeRect(base, "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
    knob.gameObject().AddComponent<engine::Image>();
    joystick->base = &base;
    joystick->knob = &knob;
    // The parts are set after the component woke up: wake it again so it takes them over.
    joystick->SetEnabled(false);
    joystick->SetEnabled(true);
    // At the reference size its centre is at pixel (1024, 2344): 400 right of the screen centre
    // and, as canvas y points up, 1000 below it.
    button = &MakeButton(*canvas, "Shop", {400, -1000}, {200, 200});  // lower right
  }
  // Screen pixels per canvas unit; it turns a drag given in reference pixels into pixels of the
  // screen under test.
  float Scale() const { return canvas->scaleFactor(); }

  engine::Canvas* canvas = nullptr;
  FloatingJoystick* joystick = nullptr;
  engine::Button* button = nullptr;
};

struct DragCase {
  const char* name;
  int width, height;
  bool snapX, snapY;
  glm::vec2 drag;  // reference pixels, y down as on screen
  float horizontal, vertical;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class JoystickDrag : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDrag, DragGivesAxisValues) {
  const DragCase& c = GetParam();
  engine::Screen::SetSize(c.width, c.height);
  Build();
  joystick->snapX = c.snapX;
  joystick->snapY = c.snapY;
  // Well below the top third, where presses are refused, and left of the Shop button.
  const glm::vec2 start(0.45f * c.width, 0.75f * c.height);
  Press(start);
  ASSERT_TRUE(joystick->dragging());
  Input::InjectPointer(start + c.drag * Scale(), true);
  Frame();
  EXPECT_NEAR(joystick->Horizontal(), c.horizontal, 1e-3f);
  EXPECT_NEAR(joystick->Vertical(), c.vertical, 1e-3f);
  // Holds for the snapped cases too: Horizontal and Vertical may both be -1 there, while Direction
  // stays within length one.
  EXPECT_LE(glm::length(joystick->Direction()), 1.0f + 1e-5f);

  // The base sits where the thumb went down and shows only while dragging.
  engine::UiSystem::Layout();
  const auto* base = joystick->base.get();
  ASSERT_TRUE(base->gameObject().activeSelf());
  // Position plus half the size is the rect's centre, which must match the point of the press and
  // not the dragged position.
  EXPECT_NEAR(base->screenRect().x + base->screenRect().z / 2, start.x, 0.01f);
  EXPECT_NEAR(base->screenRect().y + base->screenRect().w / 2, start.y, 0.01f);

  Release(start + c.drag * Scale());
  EXPECT_FALSE(joystick->dragging());
  EXPECT_EQ(joystick->Horizontal(), 0.0f);
  EXPECT_EQ(joystick->Vertical(), 0.0f);
  EXPECT_FALSE(base->gameObject().activeSelf());
}

// A drag of 150 reference pixels is full deflection, so 75 gives 0.5 and 600 is cut to 1. A
// diagonal of (300, 300) is shortened to length one, 0.7071 on each axis. With both axes snapped,
// (90, -30) is 0.6 and 0.2 before snapping and becomes 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Drags, JoystickDrag,
    ::testing::Values(DragCase{"HalfRight", 1248, 2688, false, false, {75, 0}, 0.5f, 0.0f},
                      DragCase{"FullUp", 1248, 2688, false, false, {0, -150}, 0.0f, 1.0f},
                      DragCase{"BeyondRangeClamps", 1248, 2688, false, false, {-600, 0}, -1.0f, 0.0f},
                      DragCase{"DiagonalKeepsLengthOne", 1248, 2688, false, false, {300, 300}, 0.7071f, -0.7071f},
                      DragCase{"SmallScreenScalesRange", 540, 1170, false, false, {0, 75}, 0.0f, -0.5f},
                      DragCase{"SnapHorizontalOnly", 1248, 2688, true, false, {60, -30}, 1.0f, 0.2f},
                      DragCase{"SnapBothSmallAxisToZero", 1248, 2688, true, true, {90, -30}, 1.0f, 0.0f},
                      DragCase{"SnapBothDiagonal", 540, 1170, true, true, {-100, 100}, -1.0f, -1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoystickTest, KeysDriveTheSameValues) {
  Build();
  struct Case {
    const char* name;
    std::vector<Key> keys;
    bool snap;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {"D", {Key::D}, false, 1.0f, 0.0f},
      {"left arrow", {Key::Left}, false, -1.0f, 0.0f},
      {"W and right arrow", {Key::W, Key::Right}, false, 0.7071f, 0.7071f},
      {"S and A snapped", {Key::S, Key::A}, true, -1.0f, -1.0f},
      {"opposite keys cancel", {Key::Up, Key::S}, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    joystick->snapX = joystick->snapY = c.snap;
    // All keys of a case go down before the frame, so they are read together.
    for (Key k : c.keys) Input::InjectKey(k, true);
    Frame();
    EXPECT_NEAR(joystick->Horizontal(), c.horizontal, 1e-3f);
    EXPECT_NEAR(joystick->Vertical(), c.vertical, 1e-3f);
    // The cases share one joystick, so the keys must be up again, and the axes back at zero,
    // before the next case.
    for (Key k : c.keys) Input::InjectKey(k, false);
    Frame();
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
  }
}

TEST_F(JoystickTest, PressOnAButtonOrInTheTopThirdNeverMovesIt) {
  Build();
  int clicks = 0;
  button->onClick.runtime.AddListener([&] { ++clicks; });
  engine::UiSystem::Layout();
  const glm::vec2 onButton = CentreOf(*button);
  // Makes sure the button is below the top third; otherwise that rule could be what refuses the
  // drag, and not the button.
  ASSERT_GT(onButton.y, 2688.0f / 3.0f);
  Press(onButton);
  // The button reaches 100 pixels from its centre, so this leaves it. The release back on it still
  // counts as one click.
  Input::InjectPointer(onButton + glm::vec2(0, -150), true);
  Frame();
  EXPECT_FALSE(joystick->dragging());
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
  EXPECT_FALSE(joystick->base->gameObject().activeSelf());
  Release(onButton);
  EXPECT_EQ(clicks, 1);

  // At 876 pixels this is 20 above the limit of 896, so just inside the refused part.
  const glm::vec2 high(624.0f, 2688.0f / 3.0f - 20.0f);
  Press(high);
  Input::InjectPointer(high + glm::vec2(150, 0), true);
  Frame();
  EXPECT_FALSE(joystick->dragging());
  EXPECT_EQ(joystick->Horizontal(), 0.0f);
  Release(high);
}

TEST_F(JoystickTest, ItsOwnImagesDoNotCountAsUi) {
  Build();
  const glm::vec2 start(624.0f, 2000.0f);
  Tap(start);
  Press(start);  // the base is shown under the thumb now; it must not swallow the next press
  EXPECT_TRUE(joystick->dragging());
  EXPECT_FALSE(engine::Input::pointerPressConsumed());
  Release(start);
}

}  // namespace
}  // namespace ui_test
