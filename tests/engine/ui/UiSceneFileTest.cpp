/*
 * Loads UI trees from JSON templates and checks both outcomes: a valid scene whose button calls a
 * method on another object, and bad fields that make the load fail with one error. Each test
 * writes its template into a temporary folder that SetUp has made the resource root, then loads it
 * by name without the extension. The valid scene is instantiated, laid out and tapped like one
 * built in code.
 */
#include <filesystem>
#include <fstream>

#include "engine/data/Resources.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFixture.hpp"
#include "support/TempDir.hpp"

namespace ui_test {
namespace {

class ClickCounter : public engine::Behaviour {
public:
  int clicks = 0;
  void Count() { ++clicks; }
  // Publishes Count under the name that the onClick entry in the JSON uses to bind it.
  static void Methods(engine::MethodList& m) { m("Count", &ClickCounter::Count); }
};

class UiSceneFileTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // SetUp runs for each test, but a function-local static is initialised once per process, so
    // ClickCounter is registered a single time however many tests run.
    static const bool registered = [] {
      engine::ComponentRegistry::Register<ClickCounter>();
      return true;
    }();
    (void)registered;
    engine::Resources::SetRoot(folder);
  }
  void WriteTemplate(const std::string& name, const std::string& json) {
    // The stream is a temporary that closes at the end of this statement, so the whole file is
    // written before Load reads it.
    std::ofstream(folder / (name + ".json")) << json;
  }
  // A folder of the test's own: ctest runs the cases side by side.
  testing_support::TempDir dir{"menagerie-ui-scene"};
  // Must stay below dir: members are initialised in declaration order, and this one reads dir.
  std::filesystem::path folder = dir.Path();
};

TEST_F(UiSceneFileTest, AuthoredButtonCallsTheBoundMethod) {
  // The button's target, Shop/Till, comes after the button in the file, so the binding has to work
  // for an object listed later.
  WriteTemplate("Shop", R"({
    "name": "Shop",
    "components": [{"type": "Canvas", "matchWidthOrHeight": 1.0, "sortOrder": 2}, {"type": "RectTransform"}],
    "children": [
      {"name": "Buy", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
         "anchoredPosition": [0, 200], "sizeDelta": [400, 160]},
        {"type": "Image", "shape": "RoundedRectangle", "cornerRadius": 24, "color": [0.3, 0.8, 0.4]},
        {"type": "Button", "pressedScale": 0.9,
         "onClick": [{"target": "Shop/Till", "component": "ClickCounter", "method": "Count"}]}],
       "children": [
        {"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "Buy", "fontSize": 64, "bold": true, "effect": "Outline"}]}]},
      {"name": "Till", "components": [{"type": "ClickCounter"}]}
    ]})");
  const engine::GameObject* shopTemplate = engine::Resources::Load("Shop");
  ASSERT_NE(shopTemplate, nullptr) << (errors.empty() ? "" : errors[0]);
  auto& shop = engine::Instantiate(*shopTemplate);
  auto* till = shop.transform().Find("Till")->gameObject().GetComponent<ClickCounter>();
  auto* buy = shop.transform().Find("Buy")->gameObject().GetComponent<engine::Button>();
  ASSERT_NE(till, nullptr);
  ASSERT_NE(buy, nullptr);
  EXPECT_FLOAT_EQ(buy->pressedScale, 0.9f);
  EXPECT_EQ(shop.GetComponentInChildren<engine::Text>()->effect, engine::TextEffect::Outline);

  // The new instance has no placed rects yet, and the tap is aimed at the button's centre on
  // screen.
  engine::UiSystem::Layout();
  Tap(CentreOf(*buy));
  EXPECT_EQ(till->clicks, 1);
  buy->onClick.RemoveAllListeners();
  Tap(CentreOf(*buy));
  EXPECT_EQ(till->clicks, 1) << "authored bindings go too";
}

TEST_F(UiSceneFileTest, BadUiFieldsAreRefusedWithTheirPath) {
  struct Case {
    const char* name;
    const char* component;
    const char* expected;
  };
  const Case cases[] = {
      {"unknown image shape", R"({"type": "Image", "shape": "Star"})", "shape"},
      {"canvas mode", R"({"type": "Canvas", "renderMode": "Overlay"})", "renderMode"},
      {"anchor not a pair", R"({"type": "RectTransform", "anchorMin": [0.5]})", "anchorMin"},
      {"text alignment", R"({"type": "Text", "alignment": "Centre"})", "alignment"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so that the count of one below belongs to this case alone.
    errors.clear();
    const std::string name = "Bad" + std::to_string(index++);
    // The first case becomes {"name": "Bad0", "components": [{"type": "Image", "shape": "Star"}]}.
    // The numbered name gives each case its own file, so none can pick up an earlier template.
    WriteTemplate(name, std::string(R"({"name": ")") + name + R"(", "components": [)" + c.component + "]}");
    EXPECT_EQ(engine::Resources::Load(name), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace ui_test
