/*
 * Checks which UI element takes a pointer press when several overlap, and what a tap then does.
 * Every test starts with a 600 x 600 button behind a 200 x 200 one, each counting its clicks. A
 * test changes that tree, runs a layout, then asks UiSystem what lies under a point or sends
 * presses through the fixture's pointer helpers. Blocking and clicking are checked apart, because
 * an element can take the press from what lies behind it without raising a click itself.
 */
#include <functional>

#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFixture.hpp"

namespace ui_test {
namespace {

using engine::Button;
using engine::UiSystem;

// A large button with a smaller one drawn over its centre; each case changes the front one.
class HitTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    Build();
  }
  // Separate from SetUp so the table test can build the pair again for each case. The front button
  // is made second, which puts it on top where the two overlap.
  void Build() {
    canvas = &MakeCanvas();
    back = &MakeButton(*canvas, "Back", {0, 0}, {600, 600});
    front = &MakeButton(*canvas, "Front", {0, 0}, {200, 200});
    back->onClick.runtime.AddListener([this] { ++backClicks; });
    front->onClick.runtime.AddListener([this] { ++frontClicks; });
  }
  engine::Canvas* canvas = nullptr;
  Button* back = nullptr;
  Button* front = nullptr;
  int backClicks = 0, frontClicks = 0;
};

TEST_F(HitTest, TheTopmostElementThatCanTakeThePointerGetsThePress) {
  struct Case {
    const char* name;
    std::function<void(Button& front)> change;
    const char* expectedHit;  // graphic's object, or null for none
    int backClicks, frontClicks;
  };
  const Case cases[] = {
      {"front button on top", [](Button&) {}, "Front", 0, 1},
      {"inactive front object", [](Button& b) { b.gameObject().SetActive(false); }, "Back", 1, 0},
      {"disabled front image", [](Button& b) { b.GetComponent<engine::Image>()->SetEnabled(false); }, "Back", 1, 0},
      {"front image not a raycast target", [](Button& b) { b.GetComponent<engine::Image>()->raycastTarget = false; },
       "Back", 1, 0},
      {"front under an alpha-0 group still blocks and clicks",
       [](Button& b) { b.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.0f; }, "Front", 0, 1},
      {"front under a group that lets the pointer through",
       [](Button& b) { b.gameObject().AddComponent<engine::CanvasGroup>().blocksRaycasts = false; }, "Back", 1, 0},
      {"front under an alpha-0 group that lets the pointer through",
       [](Button& b) {
         auto& group = b.gameObject().AddComponent<engine::CanvasGroup>();
         group.alpha = 0.0f;
         group.blocksRaycasts = false;
       },
       "Back", 1, 0},
      {"front under an inactive group object", [](Button& b) {
         // The holder goes between the canvas and the button, so the button becomes inactive
         // through its parent. Alpha 0 alone would still block, as an earlier case shows; it is
         // the inactive holder that lets the press reach the back button.
         auto& holder = engine::GameObject::Create("Holder", &b.transform().parent()->gameObject().transform());
         holder.AddComponent<engine::RectTransform>().Stretch();
         holder.AddComponent<engine::CanvasGroup>().alpha = 0.0f;
         b.transform().SetParent(&holder.transform(), false);
         holder.SetActive(false);
       }, "Back", 1, 0},
      {"a disabled group does not let the pointer through", [](Button& b) {
         // The same setting lets the pointer through while the group is enabled, so a hit on the
         // front button here shows that a disabled group is ignored.
         auto& group = b.gameObject().AddComponent<engine::CanvasGroup>();
         group.blocksRaycasts = false;
         group.SetEnabled(false);
       }, "Front", 0, 1},
      {"front not interactable still blocks", [](Button& b) { b.interactable = false; }, "Front", 0, 0},
      {"front under a non-interactable group still blocks",
       [](Button& b) { b.gameObject().AddComponent<engine::CanvasGroup>().interactable = false; }, "Front", 0, 0},
      {"disabled front button: its image blocks, nothing clicks", [](Button& b) { b.SetEnabled(false); }, "Front", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases must not inherit each other's changes: the state is reset, the counters cleared, and
    // Build points back and front at new buttons.
    engine::Application::Reset();
    backClicks = frontClicks = 0;
    Build();
    c.change(*front);
    // The new elements need their rects before the raycast below can find them.
    UiSystem::Layout();
    const glm::vec2 centre(624.0f, 1344.0f);
    engine::Graphic* hit = UiSystem::RaycastGraphic(centre);
    // The next line dereferences the hit, so a miss has to stop the test here.
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), c.expectedHit);
    Tap(centre);
    EXPECT_EQ(backClicks, c.backClicks);
    EXPECT_EQ(frontClicks, c.frontClicks);
    // Holds for the cases without a click too: a button that merely blocks still uses up the
    // press.
    EXPECT_TRUE(engine::Input::pointerPressConsumed());
  }
}

TEST_F(HitTest, LabelsDoNotBlockAndEmptyScreenIsNotUi) {
  auto& label = MakeRect(*front, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  label.gameObject().AddComponent<engine::Text>().text = "Buy";
  UiSystem::Layout();
  // The label is as large as the front button and lies over it, yet the button is found through
  // it.
  EXPECT_EQ(UiSystem::RaycastSelectable({624.0f, 1344.0f}), front);
  // The back button spans 324 to 924 across and 1044 to 1644 down, so this point is clear of both
  // buttons.
  EXPECT_EQ(UiSystem::RaycastGraphic({20.0f, 20.0f}), nullptr);
  Tap({20.0f, 20.0f});
  EXPECT_FALSE(engine::Input::pointerPressConsumed());
  EXPECT_EQ(backClicks + frontClicks, 0);
}

TEST_F(HitTest, CanvasesStackBySortOrderThenByEnableOrder) {
  auto& overlay = MakeCanvas("Overlay");
  auto& blocker = MakeImage(overlay, "Blocker", {0, 0}, {1248, 2688});
  UiSystem::Layout();
  EXPECT_EQ(UiSystem::RaycastGraphic({624.0f, 1344.0f}), &blocker) << "enabled later, drawn on top";
  // The blocker covers the whole screen, so the front button can be found again only if its canvas
  // now lies above the overlay.
  overlay.sortOrder = -1;
  UiSystem::Layout();
  EXPECT_EQ(UiSystem::RaycastSelectable({624.0f, 1344.0f}), front) << "lower sort order goes under";
}

TEST_F(HitTest, AReleaseAwayFromThePressedButtonDoesNotClick) {
  UiSystem::Layout();
  Press({624.0f, 1344.0f});
  EXPECT_TRUE(front->pressed());
  // The front button ends 100 pixels below the centre and the back one 300, so 250 is off the
  // first and still on the second.
  engine::Input::InjectPointer({624.0f, 1344.0f + 250.0f}, true);  // dragged onto the back button
  Frame();
  Release({624.0f, 1344.0f + 250.0f});
  EXPECT_FALSE(front->pressed());
  EXPECT_EQ(frontClicks, 0);
  EXPECT_EQ(backClicks, 0) << "a press that began elsewhere never clicks";
}

TEST_F(HitTest, ButtonListenersCanAllBeRemoved) {
  int more = 0;
  front->onClick.runtime.AddListener([&] { ++more; });
  UiSystem::Layout();
  Tap({624.0f, 1344.0f});
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(more, 1);
  // Drops the listener added in Build as well as the one added here, so both counts stay at 1
  // after the second tap.
  front->onClick.RemoveAllListeners();
  Tap({624.0f, 1344.0f});
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(more, 1);
  EXPECT_EQ(backClicks, 0) << "the front button still takes the press";
}

TEST_F(HitTest, PressedButtonShrinksAndSpringsBack) {
  UiSystem::Layout();
  const float restWidth = front->GetComponent<engine::RectTransform>()->screenRect().z;
  Press({624.0f, 1344.0f});
  engine::Application::Advance(0.2f);
  // The changed scale reaches screenRect through a layout, so one is needed after each Advance
  // before the width is read.
  UiSystem::Layout();
  EXPECT_NEAR(front->GetComponent<engine::RectTransform>()->screenRect().z, restWidth * front->pressedScale, 0.01f);
  Release({624.0f, 1344.0f});
  engine::Application::Advance(0.2f);
  UiSystem::Layout();
  EXPECT_NEAR(front->GetComponent<engine::RectTransform>()->screenRect().z, restWidth, 0.01f);
}

}  // namespace
}  // namespace ui_test
