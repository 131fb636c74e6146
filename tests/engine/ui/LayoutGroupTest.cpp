/*
 * Checks two UI parts: layout groups that place their children in a column or row, and the toggle.
 * The group tests fill a panel of known size, set the group's fields, run a layout and compare
 * each child's rect, measured from the panel's top-left corner, with figures worked out by hand.
 * The toggle tests send taps and drags and compare the state, the checkmark and the recorded
 * change events.
 */
#include <vector>

#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UiFixture.hpp"

namespace ui_test {
namespace {

using engine::UiSystem;

// A 600 x 1000 panel at the centre of a reference-sized screen, so canvas units are pixels.
class LayoutGroupTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = &MakeCanvas();
    panel = &MakeRect(*canvas, "Panel", glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, {600, 1000});
  }
  // Children are stored in the order they are made, so Placed(i) means the i-th size given here.
  // They all start at the panel's centre; the offsets the tests expect come from the group.
  template <class Group>
  Group& MakeGroup(std::vector<glm::vec2> sizes) {
    auto& group = panel->gameObject().AddComponent<Group>();
    for (glm::vec2 size : sizes) children.push_back(&MakeRect(*panel, "Child", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size));
    return group;
  }
  // A child's rect relative to the panel's top-left corner: left, top (down), width, height.
  glm::vec4 Placed(int i) const {
    // Rects have their origin at the bottom left with y up, so the distance from the top is the
    // difference of the two top edges. The panel's top edge is at 1844; a child whose top edge is
    // at 1814 gives 30.
    const glm::vec4 p = panel->rect();
    const glm::vec4 c = children[i]->rect();
    return {c.x - p.x, (p.y + p.w) - (c.y + c.w), c.z, c.w};
  }

  engine::Canvas* canvas = nullptr;
  engine::RectTransform* panel = nullptr;
  std::vector<engine::RectTransform*> children;
};

TEST_F(LayoutGroupTest, AColumnStacksDownFromTheTopInsideItsPadding) {
  auto& group = MakeGroup<engine::VerticalLayoutGroup>({{200, 100}, {300, 50}, {100, 80}});
  // The first value is the left margin and the third the top one, as the expected 10 and 30 show.
  // With a spacing of 5 the tops are 30, then 30 + 100 + 5 = 135, then 135 + 50 + 5 = 190.
  group.padding = {10, 20, 30, 40};
  group.spacing = 5;
  UiSystem::Layout();
  EXPECT_EQ(Placed(0), glm::vec4(10, 30, 200, 100));
  EXPECT_EQ(Placed(1), glm::vec4(10, 135, 300, 50));
  EXPECT_EQ(Placed(2), glm::vec4(10, 190, 100, 80));
}

TEST_F(LayoutGroupTest, ARowSharesItsWidthWhenItControlsChildWidths) {
  auto& group = MakeGroup<engine::HorizontalLayoutGroup>({{10, 100}, {10, 100}, {10, 100}});
  group.spacing = 30;
  // Two gaps of 30 leave 540 of the 600, so each child gets 180 in place of its own 10 and starts
  // 210 after the one before. Heights are not controlled and stay 100.
  group.controlChildWidth = true;
  UiSystem::Layout();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Placed(i), glm::vec4(i * 210.0f, 0, 180, 100)) << i;
}

TEST_F(LayoutGroupTest, AnInactiveChildLeavesNoGapAndAFittedColumnHoldsItsChildren) {
  auto& group = MakeGroup<engine::VerticalLayoutGroup>({{100, 100}, {100, 100}, {100, 100}});
  group.fitHeight = true;
  group.spacing = 10;
  children[1]->gameObject().SetActive(false);
  UiSystem::Layout();
  // The inactive child takes neither its height nor a gap: 100 + 10 = 110. The panel shrinks from
  // 1000 to the 210 that two children and one gap need.
  EXPECT_EQ(Placed(2), glm::vec4(0, 110, 100, 100));
  EXPECT_FLOAT_EQ(panel->rect().w, 210.0f);

  children[1]->gameObject().SetActive(true);
  UiSystem::Layout();
  EXPECT_EQ(Placed(2), glm::vec4(0, 220, 100, 100));
  EXPECT_FLOAT_EQ(panel->rect().w, 320.0f);
}

TEST_F(LayoutGroupTest, ChildrenCentreInTheRowWhenAlignedToTheMiddle) {
  auto& group = MakeGroup<engine::HorizontalLayoutGroup>({{100, 40}, {200, 80}});
  group.childAlignment = engine::TextAlign::MiddleCenter;
  UiSystem::Layout();
  // The row is 300 wide in a panel of 600, which leaves 150 on the left. Each child is centred by
  // its own height: (1000 - 40) / 2 = 480 and (1000 - 80) / 2 = 460.
  EXPECT_EQ(Placed(0), glm::vec4(150, 480, 100, 40));
  EXPECT_EQ(Placed(1), glm::vec4(250, 460, 200, 80));
}

// A toggle flips on a click, shows its checkmark while on and raises its event once per change.
class ToggleTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    auto& canvas = MakeCanvas();
    // Built inactive, as a loaded scene sets its fields before the toggle is enabled.
    auto& image = MakeImage(canvas, "Toggle", {0, 0}, {200, 200});
    image.gameObject().SetActive(false);
    toggle = &image.gameObject().AddComponent<engine::Toggle>();
    checkmark = &engine::GameObject::Create("Check", &image.transform());
    toggle->checkmark = *checkmark;
    image.gameObject().SetActive(true);
    // Added after the toggle is enabled, so the list holds what the tests themselves cause.
    toggle->onValueChanged.AddListener([this](bool on) { changes.push_back(on); });
    Frame();
  }
  engine::Toggle* toggle = nullptr;
  engine::GameObject* checkmark = nullptr;
  std::vector<bool> changes;
};

TEST_F(ToggleTest, AClickFlipsItAndTheCheckmarkFollows) {
  EXPECT_FALSE(checkmark->activeSelf());
  Tap(CentreOf(*toggle));
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(checkmark->activeSelf());
  Tap(CentreOf(*toggle));
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(checkmark->activeSelf());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(ToggleTest, SettingTheSameStateRaisesNothingAndADisabledToggleIgnoresClicks) {
  // The toggle is already off, so this is no change and raises no event.
  toggle->SetIsOn(false);
  EXPECT_TRUE(changes.empty());
  toggle->SetIsOn(true);
  EXPECT_EQ(changes, std::vector<bool>{true});
  toggle->interactable = false;
  Tap(CentreOf(*toggle));
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ToggleTest, APressDraggedOffBeforeReleaseDoesNotFlipIt) {
  Press(CentreOf(*toggle));
  // The toggle reaches 100 pixels from its centre, so 600 to the right is well outside it.
  engine::Input::InjectPointer(CentreOf(*toggle) + glm::vec2(600, 0), true);
  Frame();
  Release(CentreOf(*toggle) + glm::vec2(600, 0));
  EXPECT_FALSE(toggle->isOn());
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace ui_test
