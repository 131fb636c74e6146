/*
 * Builds small UI trees and checks the sprite quads that UiSystem submits for them: their order,
 * shape, fill, icon, tint and fade. Each test changes component fields and calls Draw, which lays
 * out the tree, submits it between BeginFrame and EndFrame and returns the resulting quads.
 * Expected positions come from the screenRect of the laid-out RectTransform, so they are read
 * after Draw. The slider test also sends pointer input and checks the value it produces.
 */
#include "engine/render/Renderer.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/IconAtlas.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFixture.hpp"
#include "engine/core/Screen.hpp"

namespace ui_test {
namespace {

using engine::FillMethod;
using engine::Image;
using engine::ImageShape;
using engine::SpriteQuad;

class UiSubmitTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(renderer.Init(true));
  }
  // Returns a copy, so a test can keep one draw's sprites while it makes another.
  std::vector<SpriteQuad> Draw() {
    engine::FrameParams params;
    params.viewportSize = {engine::Screen::width(), engine::Screen::height()};
    engine::UiSystem::Layout();  // as the end of a frame does before it is drawn
    renderer.BeginFrame(params);
    engine::UiSystem::Submit(renderer);
    renderer.EndFrame();
    return engine::UiSystem::lastSprites();
  }
  engine::Renderer renderer;
};

TEST_F(UiSubmitTest, SpritesFollowHierarchyOrderAndCanvasOrder) {
  auto& hud = MakeCanvas("Hud");
  auto& panel = MakeImage(hud, "Panel", {0, 0}, {800, 800});
  // The red channel serves as a label: each image gets its own value, and the sprites are later
  // recognised by it.
  panel.color = {0.1f, 0.1f, 0.1f, 1.0f};
  auto& child = MakeImage(panel, "Child", {0, 0}, {100, 100});
  child.color = {0.2f, 0.2f, 0.2f, 1.0f};
  auto& sibling = MakeImage(hud, "Sibling", {0, 0}, {50, 50});
  sibling.color = {0.3f, 0.3f, 0.3f, 1.0f};
  auto& popup = MakeCanvas("Popup");
  popup.sortOrder = 5;
  MakeImage(popup, "Dialog", {0, 0}, {600, 300}).color = {0.4f, 0.4f, 0.4f, 1.0f};
  auto& under = MakeCanvas("Under");
  // Created last but expected first, which shows that sortOrder outranks creation order between
  // canvases.
  under.sortOrder = -5;
  MakeImage(under, "Backdrop", {0, 0}, {1248, 2688}).color = {0.0f, 0.0f, 0.0f, 1.0f};

  const auto sprites = Draw();
  ASSERT_EQ(sprites.size(), 5u);
  // Under at -5, then Hud, then Popup at 5. Within Hud a parent comes before its child, and the
  // child before the parent's next sibling: Panel 0.1, Child 0.2, Sibling 0.3.
  const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(sprites[i].color.r, expected[i]) << i;
  EXPECT_EQ(renderer.lastFrameStats().uiDrawCalls, static_cast<int>(renderer.lastSpriteBatches().size()));
  EXPECT_FALSE(renderer.lastSpriteBatches().empty());
}

TEST_F(UiSubmitTest, ShapesFillsAndIcons) {
  auto& canvas = MakeCanvas();
  auto& image = MakeImage(canvas, "Image", {0, 0}, {400, 200});
  struct Case {
    const char* name;
    ImageShape shape;
    FillMethod fill;
    float amount;
    // Receives the quads and the image's screen rect as x, y, width, height. A failed ASSERT
    // inside a check leaves that check alone, and the loop goes on with the next case.
    std::function<void(const std::vector<SpriteQuad>&, const glm::vec4& rect)> check;
  };
  const Case cases[] = {
      {"plain rectangle", ImageShape::Rectangle, FillMethod::None, 1.0f,
       [](const auto& s, const glm::vec4& r) {
         ASSERT_EQ(s.size(), 1u);
         EXPECT_EQ(s[0].position, glm::vec2(r.x, r.y));
         // The loop sets a radius of 500 and an icon for every case, so this also shows that a
         // plain rectangle ignores both.
         EXPECT_EQ(s[0].cornerRadius, 0.0f);
         EXPECT_FALSE(s[0].texture.valid());
       }},
      {"rounded corners capped at half the height", ImageShape::RoundedRectangle, FillMethod::None, 1.0f,
       [](const auto& s, const glm::vec4&) {
         ASSERT_EQ(s.size(), 1u);
         // Half of the 200 height, although 500 was asked for.
         EXPECT_FLOAT_EQ(s[0].cornerRadius, 100.0f);
       }},
      {"horizontal fill clips from the left", ImageShape::RoundedRectangle, FillMethod::Horizontal, 0.25f,
       [](const auto& s, const glm::vec4& r) {
         ASSERT_EQ(s.size(), 1u);
         EXPECT_TRUE(s[0].clip);
         // A quarter of the 400 width leaves a clip 100 wide. Clipping instead of shrinking keeps
         // the rounded corners undistorted.
         EXPECT_FLOAT_EQ(s[0].clipRect.z, r.z * 0.25f);
         EXPECT_FLOAT_EQ(s[0].size.x, r.z) << "the shape itself keeps its size";
       }},
      {"empty fill draws nothing", ImageShape::Rectangle, FillMethod::Horizontal, 0.0f,
       [](const auto& s, const glm::vec4&) { EXPECT_TRUE(s.empty()); }},
      {"radial fill: slices clockwise from the top", ImageShape::Rectangle, FillMethod::Radial, 0.5f,
       [](const auto& s, const glm::vec4&) {
         ASSERT_GT(s.size(), 8u);
         for (const auto& q : s) {
           // Half a turn clockwise from the top stays between 0 and pi, so a slice outside that
           // range would lie in the unfilled half.
           EXPECT_GT(q.rotation, 0.0f);
           EXPECT_LT(q.rotation, 3.1416f);
           EXPECT_TRUE(q.clip);
         }
       }},
      {"full radial fill is one quad", ImageShape::Rectangle, FillMethod::Radial, 1.0f,
       [](const auto& s, const glm::vec4&) { EXPECT_EQ(s.size(), 1u); }},
      {"icon keeps its square, centred", ImageShape::Icon, FillMethod::None, 1.0f,
       [](const auto& s, const glm::vec4& r) {
         ASSERT_EQ(s.size(), 1u);
         EXPECT_EQ(s[0].size, glm::vec2(200.0f));
         // The icon takes the shorter side, 200, and the 200 left over from the width is split
         // evenly: 100 on each side.
         EXPECT_FLOAT_EQ(s[0].position.x, r.x + 100.0f);
         EXPECT_EQ(s[0].uvRect, *engine::IconAtlas::Get().Find("coin"));
         EXPECT_TRUE(s[0].texture.valid());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All the fields a case depends on are set again here, because the cases share one image.
    image.shape = c.shape;
    image.cornerRadius = 500.0f;
    image.icon = "coin";
    image.fillMethod = c.fill;
    image.fillAmount = c.amount;
    const auto sprites = Draw();
    c.check(sprites, image.GetComponent<engine::RectTransform>()->screenRect());
  }
}

TEST_F(UiSubmitTest, UnknownIconWarnsOnceAndDrawsNothing) {
  auto& canvas = MakeCanvas();
  auto& image = MakeImage(canvas, "Image", {0, 0}, {100, 100});
  image.shape = ImageShape::Icon;
  image.icon = "Unicorn";
  EXPECT_TRUE(Draw().empty());
  // The second draw meets the same unknown icon, which is what tests that the warning is not
  // repeated.
  Draw();
  int warnings = 0;
  // The comparison adds 1 for each log line that names the icon.
  for (const auto& l : logs) warnings += l.find("Unicorn") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(UiSubmitTest, GroupsFadeAndGreyTheirSubtree) {
  auto& canvas = MakeCanvas();
  auto& button = MakeButton(canvas, "Buy", {0, 0}, {300, 100});
  button.GetComponent<Image>()->color = {0.2f, 0.8f, 0.3f, 1.0f};
  auto& label = MakeRect(button, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100});
  auto& text = label.gameObject().AddComponent<engine::Text>();
  text.text = "Buy";
  // The group sits on the canvas object, so the button and its label both inherit from it.
  auto& group = canvas.gameObject().AddComponent<engine::CanvasGroup>();
  group.alpha = 0.5f;

  auto sprites = Draw();
  ASSERT_EQ(sprites.size(), 4u);  // the button and three letters
  for (const auto& q : sprites) EXPECT_FLOAT_EQ(q.color.a, 0.5f);
  EXPECT_NE(sprites[0].color.r, sprites[0].color.g) << "an interactable button keeps its colour";

  group.interactable = false;
  sprites = Draw();
  for (const auto& q : sprites) {
    // Equal channels mean grey. The button started at 0.2, 0.8, 0.3, so its quad passes only if
    // the tint was removed.
    EXPECT_FLOAT_EQ(q.color.r, q.color.g);
    EXPECT_FLOAT_EQ(q.color.g, q.color.b);
  }
  group.alpha = 0.0f;
  EXPECT_TRUE(Draw().empty());
}

TEST_F(UiSubmitTest, SliderFillFollowsItsValueAndTheThumb) {
  auto& canvas = MakeCanvas();
  auto& bar = MakeImage(canvas, "Bar", {0, 0}, {1000, 60});
  auto& slider = bar.gameObject().AddComponent<engine::Slider>();
  auto& fill = MakeRect(bar, "Fill", {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Stretches the fill over the whole bar; the slider then narrows it to match its value.
  fill.anchorMax = {1, 1};
  fill.gameObject().AddComponent<Image>();
  slider.fillRect = &fill;
  slider.minValue = 10.0f;
  slider.maxValue = 20.0f;
  std::vector<float> changes;
  slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });

  slider.SetValue(12.5f);
  slider.SetValue(99.0f);
  // Values are reported after clamping: 99 arrives as the maximum, 20.
  EXPECT_EQ(changes, (std::vector<float>{12.5f, 20.0f}));
  slider.SetValue(12.5f);
  Draw();
  // 12.5 lies a quarter of the way from 10 to 20, and a quarter of the 1000 wide bar is 250. The
  // Draw above is needed to bring the rect up to date.
  EXPECT_NEAR(fill.screenRect().z, 250.0f, 1e-3f);

  const glm::vec4 r = bar.GetComponent<engine::RectTransform>()->screenRect();
  Press({r.x + 0.8f * r.z, r.y + r.w / 2});
  // Pressed at 0.8 of the width: 10 + 0.8 * 10 = 18.
  EXPECT_NEAR(slider.value(), 18.0f, 1e-3f);
  // The pointer is still down and now 100 pixels left of the bar, so the drag continues outside
  // the slider's rect.
  engine::Input::InjectPointer({r.x - 100.0f, r.y}, true);
  Frame();
  EXPECT_NEAR(slider.value(), 10.0f, 1e-3f) << "dragging past the end clamps";
  Release({r.x - 100.0f, r.y});
  slider.interactable = false;
  // The middle of the bar would give 15, so a value that stays at 10 shows the tap was ignored.
  Tap({r.x + 0.5f * r.z, r.y + r.w / 2});
  EXPECT_NEAR(slider.value(), 10.0f, 1e-3f);
}

}  // namespace
}  // namespace ui_test
