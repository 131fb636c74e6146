/*
 * Measures how much layout work a frame does, using running totals kept by UiSystem. DrawnFrame
 * reads the totals before and after a frame and its submission and returns the difference, so each
 * test sees the work of that frame alone. The tests check that unchanged rects and text are not
 * redone, that reused text gives the same glyphs, and that presses are matched against up-to-date
 * rects.
 */
#include <functional>

#include "engine/render/Renderer.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFixture.hpp"

namespace ui_test {
namespace {

using engine::UiSystem;
using engine::UiWorkCounts;

// A HUD of a panel holding a price label and an icon, drawn by a headless renderer each frame
// the way the app's frame does it.
class UiWorkTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(renderer.Init(true));
    auto& canvas = MakeCanvas();
    panel = &MakeRect(canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 300});
    auto& labelRect = MakeRect(*panel, "Price", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {500, 100});
    label = &labelRect.gameObject().AddComponent<engine::Text>();
    label->text = "12,500";
    MakeImage(*panel, "Coin", {-200, -80}, {80, 80});
  }
  // One frame, then drawing it.
  UiWorkCounts DrawnFrame() {
    const UiWorkCounts before = UiSystem::workCounts();
    // Frame ends with the layout, so Layout is not called here as it is in fixtures that draw
    // without a frame. The tests expect exactly one pass.
    Frame();
    engine::FrameParams params;
    params.viewportSize = {engine::Screen::width(), engine::Screen::height()};
    renderer.BeginFrame(params);
    UiSystem::Submit(renderer);
    renderer.EndFrame();
    const UiWorkCounts after = UiSystem::workCounts();
    // Differences in the order of the fields of UiWorkCounts: passes, rects, texts.
    return {after.layoutPasses - before.layoutPasses, after.rectsPlaced - before.rectsPlaced,
            after.textLayouts - before.textLayouts};
  }
  engine::Renderer renderer;
  // Both point at components that belong to their GameObjects; SetUp sets them afresh for each
  // test.
  engine::RectTransform* panel = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(UiWorkTest, AFrameRedoesOnlyWhatChanged) {
  const UiWorkCounts first = DrawnFrame();
  EXPECT_EQ(first.rectsPlaced, 3u) << "panel, label and icon";
  EXPECT_EQ(first.textLayouts, 1u);

  struct Case {
    const char* name;
    std::function<void()> change;
    std::uint64_t rects, texts;
  };
  // The cases build on each other and their order matters. "Same string set again" costs nothing
  // only because the case before it already set 13,000; run first, it would need a new text
  // layout.
  const Case cases[] = {
      {"nothing changed", [] {}, 0, 0},
      {"new string", [this] { label->SetText("13,000"); }, 0, 1},
      {"same string set again", [this] { label->SetText("13,000"); }, 0, 0},
      {"new font size", [this] { label->fontSize = 60.0f; }, 0, 1},
      {"bold", [this] { label->bold = true; }, 0, 1},
      {"label rect resized", [this] { label->GetComponent<engine::RectTransform>()->sizeDelta.x = 520.0f; }, 1, 1},
      {"panel moved: its children move, the label's layout is kept",
       [this] { panel->anchoredPosition.y = 200.0f; }, 3, 0},
      {"panel scaled: the label scales with it", [this] { panel->transform().SetLocalScale({0.8f, 0.8f, 1.0f}); }, 3, 0},
      {"colour only", [this] { label->color = {1.0f, 0.0f, 0.0f, 1.0f}; }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    const UiWorkCounts work = DrawnFrame();
    EXPECT_EQ(work.layoutPasses, 1u) << "one layout per frame";
    EXPECT_EQ(work.rectsPlaced, c.rects);
    EXPECT_EQ(work.textLayouts, c.texts);
  }
}

TEST_F(UiWorkTest, AReusedLayoutDrawsTheSameGlyphs) {
  DrawnFrame();
  // Copied, since the following frames replace the list that lastSprites refers to.
  const std::vector<engine::SpriteQuad> fresh = UiSystem::lastSprites();
  DrawnFrame();
  const std::vector<engine::SpriteQuad> reused = UiSystem::lastSprites();
  ASSERT_EQ(fresh.size(), reused.size());
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    EXPECT_EQ(fresh[i].position, reused[i].position) << i;
    EXPECT_EQ(fresh[i].size, reused[i].size) << i;
  }
  // Moved by a whole 100 units: every glyph moves with the panel, none changes size.
  panel->anchoredPosition.x = 100.0f;
  DrawnFrame();
  const std::vector<engine::SpriteQuad>& moved = UiSystem::lastSprites();
  ASSERT_EQ(moved.size(), fresh.size());
  // Sprites are in pixels and anchoredPosition is in canvas units, so the expected shift goes
  // through pixelScale.
  const float dx = 100.0f * panel->pixelScale();
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    EXPECT_NEAR(moved[i].position.x, fresh[i].position.x + dx, 1e-2f) << i;
    EXPECT_NEAR(moved[i].size.x, fresh[i].size.x, 1e-3f) << i;
  }
}

TEST_F(UiWorkTest, PressesLandOnWhatTheLastFrameDrew) {
  // Placed clear of its neighbours: it spans -120 to -40 vertically, below the label at -10 to 90,
  // and -100 to 100 across, right of the coin, which ends at -160.
  auto& button = MakeButton(*panel, "Buy", {0, -80}, {200, 80});
  int clicks = 0;
  button.onClick.runtime.AddListener([&] { ++clicks; });
  DrawnFrame();
  const glm::vec2 drawnAt = CentreOf(button);
  // Read after DrawnFrame so that only the two frames of the tap are counted.
  const UiWorkCounts before = UiSystem::workCounts();
  Tap(drawnAt);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(UiSystem::workCounts().layoutPasses - before.layoutPasses, 2u) << "one per frame of the tap";

  // A canvas that appears between frames is laid out before the press is handed out.
  auto& popup = MakeCanvas("Popup");
  // As large as the screen, so it covers the button wherever the panel puts it. No frame runs
  // between this and the tap, so its rect has not been placed yet.
  auto& blocker = MakeImage(popup, "Blocker", {0, 0}, {1248, 2688});
  Tap(drawnAt);
  EXPECT_EQ(clicks, 1) << "the new popup covers the button";
  // Confirms why the click count stood still: the topmost graphic at that point is now the
  // blocker.
  EXPECT_EQ(UiSystem::RaycastGraphic(drawnAt), &blocker);
}

}  // namespace
}  // namespace ui_test
