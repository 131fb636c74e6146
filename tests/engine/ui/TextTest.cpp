/*
 * Checks how text is measured and how it ends up as sprites on the screen. The first test asks the
 * font for sizes directly. The drawing tests change one Text component, run layout and a renderer
 * frame through Draw, and then examine the sprites that UiSystem submitted. Positions are judged
 * from the box around all glyph sprites, with some slack because those sprites are larger than the
 * visible glyphs.
 */
#include "engine/render/Renderer.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFixture.hpp"
#include "engine/core/Screen.hpp"

namespace ui_test {
namespace {

using engine::Font;
using engine::FontWeight;
using engine::TextAlign;

TEST(FontMeasure, WidthGrowsWithTheTextAndHeightWithTheLines) {
  const Font& font = Font::Get(FontWeight::Regular);
  ASSERT_TRUE(font.loaded());
  float previous = 0.0f;
  // Each label must be strictly wider than the one before, while the height stays that of a single
  // line. lineHeight() applies at kBaseSize, so it is scaled by 48 / kBaseSize.
  for (const char* label : {"1", "12", "123", "1,234", "1,234,567"}) {
    SCOPED_TRACE(label);
    const glm::vec2 size = font.Measure(label, 48.0f);
    EXPECT_GT(size.x, previous);
    previous = size.x;
    EXPECT_NEAR(size.y, font.lineHeight() * 48.0f / Font::kBaseSize, 0.5f);
  }
  EXPECT_NEAR(font.Measure("Buy", 96.0f).x, 2.0f * font.Measure("Buy", 48.0f).x, 1.0f) << "width scales with size";
  EXPECT_NEAR(font.Measure("A\nB", 48.0f).y, 2.0f * font.Measure("A", 48.0f).y, 0.5f);
  EXPECT_GT(Font::Get(FontWeight::Bold).Measure("Upgrade", 48.0f).x, font.Measure("Upgrade", 48.0f).x);
}

class TextDrawTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test draws with a renderer
    // that did not start.
    ASSERT_TRUE(renderer.Init(true));
  }
  // The result refers to UiSystem's own list, not to a copy. A caller that needs the sprites after
  // another Draw has to copy them or reduce them to numbers first.
  const std::vector<engine::SpriteQuad>& Draw() {
    engine::FrameParams params;
    params.viewportSize = {engine::Screen::width(), engine::Screen::height()};
    engine::UiSystem::Layout();  // as the end of a frame does before it is drawn
    renderer.BeginFrame(params);
    engine::UiSystem::Submit(renderer);
    renderer.EndFrame();
    return engine::UiSystem::lastSprites();
  }
  // Bounds of the sprites drawn, as min x, min y, max x, max y.
  static glm::vec4 Bounds(const std::vector<engine::SpriteQuad>& sprites) {
    // The box starts inside out, so the first sprite replaces all four values. An empty list
    // leaves it that way, with a minimum above its maximum, so callers should know that something
    // was drawn.
    glm::vec4 b(1e9f, 1e9f, -1e9f, -1e9f);
    for (const auto& q : sprites) {
      b.x = std::min(b.x, q.position.x);
      b.y = std::min(b.y, q.position.y);
      b.z = std::max(b.z, q.position.x + q.size.x);
      b.w = std::max(b.w, q.position.y + q.size.y);
    }
    return b;
  }
  engine::Renderer renderer;
};

TEST_F(TextDrawTest, AlignmentPlacesTheTextInItsRect) {
  struct Case {
    const char* name;
    TextAlign align;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
  };
  const Case cases[] = {
      {"top left", TextAlign::TopLeft, 0, 0},
      {"middle centre", TextAlign::MiddleCenter, 1, 1},
      {"bottom right", TextAlign::BottomRight, 2, 2},
      {"middle left", TextAlign::MiddleLeft, 0, 1},
  };
  auto& canvas = MakeCanvas();
  auto& rt = MakeRect(canvas, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 400});
  auto& text = rt.gameObject().AddComponent<engine::Text>();
  text.text = "1,250";
  text.fontSize = 60.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    text.alignment = c.align;
    const auto& sprites = Draw();
    // One sprite for each character of "1,250", the comma included.
    ASSERT_EQ(sprites.size(), 5u);
    for (const auto& q : sprites) EXPECT_EQ(q.mode, engine::SpriteMode::SdfText);
    // The two vectors are laid out differently: screenRect gives x, y, width and height, while
    // Bounds gives the two corners.
    const glm::vec4 box = rt.screenRect();
    const glm::vec4 b = Bounds(sprites);
    const float slack = 16.0f;  // glyph fields carry a few pixels of padding
    // Each value is the gap between an edge of the rect and the text. A rect at x 100 with width
    // 800 ends at 900; text ending at 890 leaves a right gap of 10, within the slack of 16.
    // Centred text is recognised by two nearly equal gaps.
    const float left = b.x - box.x, right = box.x + box.z - b.z;
    const float top = b.y - box.y, bottom = box.y + box.w - b.w;
    if (c.column == 0) {
      EXPECT_LT(left, slack);
    }
    if (c.column == 1) {
      EXPECT_NEAR(left, right, slack);
    }
    if (c.column == 2) {
      EXPECT_LT(right, slack);
    }
    if (c.row == 0) {
      EXPECT_LT(top, slack);
    }
    if (c.row == 1) {
      EXPECT_NEAR(top, bottom, slack);
    }
    if (c.row == 2) {
      EXPECT_LT(bottom, slack + 20.0f);  // the descent lies below the digits
    }
  }
}

TEST_F(TextDrawTest, OutlineAndShadowKeepLabelsReadable) {
  auto& canvas = MakeCanvas();
  auto& rt = MakeRect(canvas, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 200});
  auto& text = rt.gameObject().AddComponent<engine::Text>();
  text.text = "Go";
  text.effect = engine::TextEffect::Outline;
  text.effectSize = 4.0f;
  // Declared with plain auto, this is a copy of the list, so the second Draw does not change it.
  const auto outlined = Draw();
  ASSERT_FALSE(outlined.empty());
  EXPECT_GT(outlined[0].sdf.outlineWidth, 0.0f);
  EXPECT_EQ(outlined[0].sdf.shadowColor.a, 0.0f);
  // The effects exclude each other: switching to the shadow must clear the outline. effectSize is
  // still 4 from above and now sets the shadow's offset on both axes.
  text.effect = engine::TextEffect::Shadow;
  const auto shadowed = Draw();
  EXPECT_EQ(shadowed[0].sdf.outlineWidth, 0.0f);
  EXPECT_GT(shadowed[0].sdf.shadowColor.a, 0.0f);
  EXPECT_EQ(shadowed[0].sdf.shadowOffset, glm::vec2(4.0f));
  EXPECT_TRUE(shadowed[0].texture.valid()) << "text reads the font atlas";
}

TEST_F(TextDrawTest, ShrinkToFitDrawsALongLineInsideItsRectAndLeavesAShortOneAtItsSize) {
  struct Case {
    const char* text;
    bool wrap;
    bool shrinks;
  };
  auto& canvas = MakeCanvas();
  auto& rt = MakeRect(canvas, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  auto& text = rt.gameObject().AddComponent<engine::Text>();
  text.fontSize = 60.0f;
  const float slack = 16.0f;  // glyph fields carry a few pixels of padding
  // The short text fits at size 60 and must stay as it is, the long one must shrink, and the
  // wrapped one keeps its size although shrinkToFit is on.
  for (const Case c : {Case{"3/5", false, false}, Case{"15/15 +1234", false, true},
                       Case{"wraps instead", true, false}}) {
    SCOPED_TRACE(c.text);
    text.text = c.text;
    text.wrap = c.wrap;
    text.shrinkToFit = false;
    // Bounds reduces the sprites to numbers at once, so the second Draw cannot disturb the first
    // measurement.
    const glm::vec4 whole = Bounds(Draw());
    text.shrinkToFit = true;
    const glm::vec4 fitted = Bounds(Draw());
    EXPECT_FLOAT_EQ(text.fontSize, 60.0f) << "the authored size stays";
    // Shrinking is read from the height, with one pixel allowed for rounding: 40 against 60 counts
    // as smaller since 40 < 59, while an unchanged 60 does not.
    EXPECT_EQ(fitted.w - fitted.y < whole.w - whole.y - 1.0f, c.shrinks);
    if (!c.wrap) {
      // The padding sticks out on both sides, so the slack counts twice: a rect 200 pixels wide
      // allows up to 232.
      EXPECT_LE(fitted.z - fitted.x, rt.screenRect().z + 2.0f * slack);
    }
  }
}

}  // namespace
}  // namespace ui_test
