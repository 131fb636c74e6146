/*
 * Checks how anchors, pivots, scale and canvas mode turn into rects, both in canvas units with y
 * up and in screen pixels with y down. The tests build a few elements, run a layout and compare
 * the rects with values worked out from the screen size. One group of tests repeats this over
 * several screen sizes and ways of matching the reference size of 1248 x 2688. The last test
 * places a canvas in the world through a camera supplied as a callback.
 */
#include <cmath>

#include "engine/ui/UiFixture.hpp"
#include "engine/core/Screen.hpp"

namespace ui_test {
namespace {

using engine::RectTransform;

struct ScreenCase {
  const char* name;
  int width, height;
  float match;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class LayoutAtScreenSize : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

// Rects hold left, top, width and height in screen pixels. The small tolerance allows for rounding
// in the scale factor.
void ExpectRect(glm::vec4 actual, glm::vec4 expected, const char* what) {
  const float tolerance = 0.02f;
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
  EXPECT_NEAR(actual.w, expected.w, tolerance) << what;
}

TEST_P(LayoutAtScreenSize, AnchoredElementsKeepTheirPlaceAndScale) {
  const ScreenCase& c = GetParam();
  // Set before the canvas is made, so that it is scaled for this screen.
  engine::Screen::SetSize(c.width, c.height);
  auto& canvas = MakeCanvas("Canvas", c.match);
  auto& bottom = MakeRect(canvas, "Bottom", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 100}, {400, 200});
  auto& corner = MakeRect(canvas, "Corner", {1.0f, 1.0f}, {1.0f, 1.0f}, {-20, -30}, {100, 50});
  auto& panel = MakeRect(canvas, "Panel", {0, 0}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
  // The anchors now span the full width and the lower half, so the size of -40 is added to that
  // span and leaves a margin of 20 on each side.
  panel.anchorMax = {1.0f, 0.5f};
  auto& label = MakeRect(bottom, "Label", {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  label.anchorMax = {1.0f, 1.0f};
  engine::UiSystem::Layout();

  // Screen pixels per reference pixel: width ratio ^ (1 - match) * height ratio ^ match.
  const float W = float(c.width), H = float(c.height);
  // For the 2400 x 1200 screen the ratios are about 1.923 and 0.446; with a match of 0.5 the scale
  // is the square root of their product, about 0.927. A match of 0 uses the width ratio alone, and
  // 1 the height ratio.
  const float k = std::pow(W / 1248.0f, 1.0f - c.match) * std::pow(H / 2688.0f, c.match);
  EXPECT_NEAR(canvas.scaleFactor(), k, 1e-4f);
  // The element's lower edge is 100 units above the screen's bottom and it is 200 high, so its top
  // is 300 units up: H - 300k in pixels.
  ExpectRect(bottom.screenRect(), {W / 2 - 200 * k, H - 300 * k, 400 * k, 200 * k}, "bottom centre");
  // The right edge is 20 units in and the width is 100, so the left edge is 120 units from the
  // right side.
  ExpectRect(corner.screenRect(), {W - 120 * k, 30 * k, 100 * k, 50 * k}, "top-right corner");
  ExpectRect(panel.screenRect(), {20 * k, H / 2 + 20 * k, W - 40 * k, H / 2 - 40 * k}, "lower half with margins");
  ExpectRect(label.screenRect(), bottom.screenRect(), "stretched child");
  // The canvas-unit rect of the bottom element does not depend on the screen's width.
  EXPECT_NEAR(bottom.rect().y, 100.0f, 1e-3f);
  EXPECT_NEAR(bottom.rect().z, 400.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutAtScreenSize,
                         ::testing::Values(ScreenCase{"Reference", 1248, 2688, 0.5f},
                                           ScreenCase{"SmallPhone", 540, 1170, 0.5f},
                                           ScreenCase{"SmallPhoneMatchWidth", 540, 1170, 0.0f},
                                           ScreenCase{"SmallPhoneMatchHeight", 540, 1170, 1.0f},
                                           ScreenCase{"Wide", 2400, 1200, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ScaleShrinksAboutThePivotAndCarriesToChildren) {
  auto& canvas = MakeCanvas();
  auto& bottom = MakeRect(canvas, "Bottom", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 100}, {400, 200});
  auto& child = MakeRect(bottom, "Child", {0.0f, 1.0f}, {0.0f, 1.0f}, {10, -10}, {50, 50});
  bottom.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
  engine::UiSystem::Layout();
  const glm::vec4 r = bottom.rect();
  // The pivot is at x = 624, and half the scaled width of 200 to its left is 524.
  EXPECT_NEAR(r.x, 524.0f, 1e-3f);  // centre of the bottom edge stays put
  EXPECT_NEAR(r.y, 100.0f, 1e-3f);
  EXPECT_NEAR(r.z, 200.0f, 1e-3f);
  EXPECT_NEAR(r.w, 100.0f, 1e-3f);
  // Offsets and sizes under a scaled parent shrink with it.
  const glm::vec4 cr = child.rect();
  EXPECT_NEAR(cr.x, 524.0f + 5.0f, 1e-3f);
  // The scaled parent's top edge is at 100 + 100 = 200, and the child's offset of 10 counts as 5.
  EXPECT_NEAR(cr.y + cr.w, 200.0f - 5.0f, 1e-3f);
  EXPECT_NEAR(cr.z, 25.0f, 1e-3f);
}

TEST_F(UiTest, MovePivotToPlacesAnElementOnACanvasPointWhateverItsAnchors) {
  auto& canvas = MakeCanvas();
  auto& parent = MakeRect(canvas, "Parent", {0.2f, 0.3f}, {0.5f, 0.5f}, {30, 40}, {300, 300});
  auto& moved = MakeRect(parent, "Moved", {1.0f, 0.0f}, {0.25f, 0.75f}, {0, 0}, {80, 40});
  engine::UiSystem::Layout();
  // The target is outside the parent, whose right edge is at 429.6. The layout before gives the
  // parent its place; the one after applies the move to the rect.
  moved.MovePivotTo({700.0f, 900.0f});
  engine::UiSystem::Layout();
  const glm::vec4 r = moved.rect();
  // The pivot is a quarter across and three quarters up the rect, so that point, and not the
  // corner, must land on the target.
  EXPECT_NEAR(r.x + 0.25f * r.z, 700.0f, 1e-3f);
  EXPECT_NEAR(r.y + 0.75f * r.w, 900.0f, 1e-3f);
}

TEST_F(UiTest, WorldCanvasFollowsItsObjectOnScreenAndFacesTheCamera) {
  engine::Screen::SetSize(1000, 2000);
  auto& canvas = MakeCanvas("Label");
  canvas.renderMode = engine::CanvasRenderMode::WorldSpace;
  canvas.metresPerUnit = 0.01f;
  canvas.GetComponent<RectTransform>()->sizeDelta = {200, 100};
  auto& fill = MakeRect(canvas, "Fill", {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  fill.anchorMax = {1, 1};
  canvas.transform().SetPosition({0.0f, 0.0f, -10.0f});

  engine::UiSystem::Layout();
  EXPECT_FALSE(fill.laidOut()) << "without a camera a world canvas is not placed";

  // An orthographic camera 10 m tall looking down -z: 200 pixels per metre.
  engine::UiSystem::SetWorldCamera([](engine::UiCameraView& view) {
    view.view = glm::mat4(1.0f);
    view.projection = glm::mat4(1.0f);
    // The view is 5 m wide on 1000 pixels and 10 m tall on 2000, so both axes have the same scale.
    view.projection[0][0] = 2.0f / 5.0f;
    view.projection[1][1] = 2.0f / 10.0f;
    // Depth must stay inside the clip range: the canvas at z = -10 comes out at 0.1.
    view.projection[2][2] = -0.01f;
    return true;
  });
  engine::UiSystem::Layout();
  ASSERT_TRUE(fill.laidOut());
  // 200 x 100 units of 1 cm are 2 m x 1 m: 400 x 200 pixels, centred on the screen centre.
  ExpectRect(fill.screenRect(), {300.0f, 900.0f, 400.0f, 200.0f}, "world label");

  canvas.transform().SetPosition({1.0f, 2.0f, -10.0f});
  engine::UiSystem::Layout();
  // One metre right adds 200 pixels; two metres up takes 400 away, because screen y points down.
  ExpectRect(fill.screenRect(), {300.0f + 200.0f, 900.0f - 400.0f, 400.0f, 200.0f}, "moved label");
}

}  // namespace
}  // namespace ui_test
