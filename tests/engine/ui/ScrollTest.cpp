#include <cmath>
#include <functional>

#include "engine/render/Renderer.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/UiFixture.hpp"
#include "support/EngineFixture.hpp"

namespace ui_test {
namespace {

using engine::ScrollMovement;
using engine::ScrollRect;
using engine::UiSystem;

using testing_support::kFrame;

// A masked view of 600 x 1000 units in the middle of a reference screen (one unit per pixel),
// over a content of 20 rows of 100 units, each a button; a full-screen button lies behind it.
class ScrollTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    auto& canvas = MakeCanvas();
    behind = &MakeButton(canvas, "Behind", {0, 0}, {1248, 2688});
    auto& view = MakeImage(canvas, "View", {0, 0}, {600, 1000});
    view.gameObject().AddComponent<engine::Mask>();
    scroll = &view.gameObject().AddComponent<ScrollRect>();
    content = &MakeRect(view, "Content", {0, 1}, {0, 1}, {0, 0}, {600, 2000});
    scroll->content = content;
    for (int i = 0; i < 20; ++i) {
      auto& row = MakeRect(*content, "Row", {0, 1}, {0, 1}, {0, -100.0f * i}, {600, 100});
      row.gameObject().AddComponent<engine::Image>();
      auto& button = row.gameObject().AddComponent<engine::Button>();
      button.onClick.runtime.AddListener([this, i] { clicked.push_back(i); });
      rows.push_back(&button);
    }
    UiSystem::Layout();
  }
  // Presses at `from`, moves by `by` screen pixels in `frames` even steps, one frame each.
  void Drag(glm::vec2 from, glm::vec2 by, int frames) {
    Press(from);
    for (int f = 1; f <= frames; ++f) {
      engine::Input::InjectPointer(from + by * (float(f) / float(frames)), true);
      Frame();
    }
  }
  float offset() const { return content->anchoredPosition.y; }

  engine::Button* behind = nullptr;
  ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  std::vector<engine::Button*> rows;
  std::vector<int> clicked;
  const glm::vec2 centre{624.0f, 1344.0f};
};

TEST_F(ScrollTest, ATapClicksARowAndADragScrollsInsteadOfClicking) {
  Tap(CentreOf(*rows[2]));
  EXPECT_EQ(clicked, std::vector<int>{2});
  EXPECT_EQ(offset(), 0.0f);

  clicked.clear();
  const glm::vec2 start = CentreOf(*rows[2]);
  Drag(start, {0, -300}, 10);  // up the screen: the list moves up
  EXPECT_TRUE(scroll->dragging());
  EXPECT_FALSE(rows[2]->pressed()) << "the drag took the press from the row";
  EXPECT_NEAR(offset(), 300.0f, 1e-3f) << "the content follows the pointer";
  Release(start + glm::vec2(0, -300));
  EXPECT_TRUE(clicked.empty());
  EXPECT_FALSE(scroll->dragging());
  EXPECT_TRUE(engine::Input::pointerPressConsumed()) << "the joystick and world taps leave it alone";

  // A small wobble under the threshold is still a tap, and it stops the coasting list.
  const glm::vec2 onRow5 = CentreOf(*rows[5]);
  Press(onRow5);
  const float stoppedAt = offset();
  engine::Input::InjectPointer(onRow5 + glm::vec2(0, 6), true);
  Frame();
  Release(onRow5 + glm::vec2(0, 6));
  EXPECT_EQ(clicked, std::vector<int>{5});
  EXPECT_EQ(offset(), stoppedAt);
}

TEST_F(ScrollTest, DraggingPastTheEndsStretchesOrStopsAndComesBack) {
  struct Case {
    const char* name;
    ScrollMovement movement;
    float drag;                     // screen pixels, negative up
    float heldMin, heldMax;         // offset while still held
    float rest;                     // offset a second after release
  };
  const Case cases[] = {
      {"inside the bounds", ScrollMovement::Elastic, -400, 400, 400, 400},
      {"elastic past the top", ScrollMovement::Elastic, 300, -150, -1, 0},
      {"clamped at the top", ScrollMovement::Clamped, 300, 0, 0, 0},
      {"elastic past the bottom", ScrollMovement::Elastic, -1400, 1001, 1250, 1000},
      {"clamped at the bottom", ScrollMovement::Clamped, -1400, 1000, 1000, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    content->anchoredPosition = glm::vec2(0.0f);
    scroll->movementType = c.movement;
    scroll->inertia = false;
    Frame();
    const glm::vec2 from = c.drag < 0 ? centre + glm::vec2(0, 400) : centre - glm::vec2(0, 400);
    Drag(from, {0, c.drag}, 12);
    EXPECT_GE(offset(), c.heldMin - 1e-3f);
    EXPECT_LE(offset(), c.heldMax + 1e-3f);
    Release(from + glm::vec2(0, c.drag));
    engine::Application::Advance(1.0f, kFrame);
    EXPECT_NEAR(offset(), c.rest, 0.5f);
    EXPECT_EQ(content->anchoredPosition.x, 0.0f) << "a vertical list never moves sideways";
  }
}

TEST_F(ScrollTest, AFlungListCoastsSlowingDownAtTheDecelerationRate) {
  scroll->decelerationRate = 0.2f;
  Drag(centre + glm::vec2(0, 300), {0, -300}, 10);  // 30 pixels a frame: 1800 units/s
  Release(centre);
  const float v1 = scroll->velocity().y;
  const float p1 = offset();
  EXPECT_GT(v1, 1000.0f);
  // Each frame keeps rate^dt of the speed and moves by it.
  const float keep = std::pow(0.2f, kFrame);
  float expected = p1, v = v1;
  for (int f = 0; f < 20; ++f) {
    Frame();
    v *= keep;
    expected += v * kFrame;
  }
  EXPECT_NEAR(offset(), expected, 0.05f);
  EXPECT_NEAR(scroll->velocity().y, v, 0.05f);

  engine::Application::Advance(5.0f, kFrame);
  EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f)) << "comes to rest";
  const float rested = offset();
  EXPECT_LE(rested, 1000.0f + 1e-3f) << "and never beyond the end";
  Frame();
  EXPECT_EQ(offset(), rested);

  // Without inertia a released list stays where it was let go.
  scroll->inertia = false;
  content->anchoredPosition.y = 0.0f;
  Frame();
  Drag(centre + glm::vec2(0, 300), {0, -300}, 10);
  Release(centre);
  const float letGo = offset();
  engine::Application::Advance(0.5f, kFrame);
  EXPECT_EQ(offset(), letGo);
}

TEST_F(ScrollTest, ScrollingRunsOnRealTimeSoItWorksOnAPausedGame) {
  engine::Time::SetTimeScale(0.0f);
  Drag(centre, {0, -200}, 8);
  Release(centre + glm::vec2(0, -200));
  EXPECT_GT(offset(), 199.0f);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(ScrollTest, RowsOutsideTheMaskTakeNoPressesAndAreNotDrawn) {
  const glm::vec2 row15 = CentreOf(*rows[15]);
  EXPECT_GT(row15.y, 1844.0f) << "below the view";
  EXPECT_EQ(UiSystem::RaycastSelectable(row15), behind) << "the hidden row does not steal the press";
  EXPECT_EQ(UiSystem::RaycastSelectable(CentreOf(*rows[3])), rows[3]);

  content->anchoredPosition.y = 1050.0f;  // past the end: row 15 in view, rows 0..9 above it
  UiSystem::Layout();
  EXPECT_EQ(UiSystem::RaycastSelectable(CentreOf(*rows[15])), rows[15]);
  EXPECT_EQ(UiSystem::RaycastSelectable(CentreOf(*rows[2])), behind);

  engine::Renderer renderer;
  ASSERT_TRUE(renderer.Init(true));
  engine::FrameParams params;
  params.viewportSize = {1248, 2688};
  renderer.BeginFrame(params);
  UiSystem::Submit(renderer);
  renderer.EndFrame();
  const auto& sprites = UiSystem::lastSprites();
  // The back button, the view, and the rows that reach into it: 10 (half) through 19.
  ASSERT_EQ(sprites.size(), 2u + 10u);
  const glm::vec4 view = scroll->GetComponent<engine::RectTransform>()->screenRect();
  for (std::size_t i = 2; i < sprites.size(); ++i) {
    EXPECT_TRUE(sprites[i].clip) << i;
    EXPECT_EQ(sprites[i].clipRect, view) << i;
  }
  EXPECT_FALSE(sprites[0].clip) << "outside the mask nothing is clipped";
}

}  // namespace
}  // namespace ui_test
