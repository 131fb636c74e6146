#include "engine/app/Application.hpp"
#include "engine/core/Screen.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FloatingJoystick.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

namespace {

using namespace engine;

// The UI's own work per iteration, printed next to the time: layout passes, rects worked out
// again and text labels laid out again.
class WorkCounter {
public:
  WorkCounter() : start_(UiSystem::workCounts()) {}
  void Report(benchmark::State& state) const {
    const UiWorkCounts end = UiSystem::workCounts();
    const auto perFrame = [](std::uint64_t n) { return benchmark::Counter(double(n), benchmark::Counter::kAvgIterations); };
    state.counters["layouts"] = perFrame(end.layoutPasses - start_.layoutPasses);
    state.counters["rects"] = perFrame(end.rectsPlaced - start_.rectsPlaced);
    state.counters["texts"] = perFrame(end.textLayouts - start_.textLayouts);
  }

private:
  UiWorkCounts start_;
};

RectTransform& Rect(Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  auto& go = GameObject::Create("Element", &parent);
  auto& rt = go.AddComponent<RectTransform>();
  rt.SetAnchors(anchor, anchor);
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

// A busy park screen: a HUD of buttons, each a rounded panel with an icon and a price label, a
// joystick, and price labels with countdown bars over pens in the world.
std::vector<Text*> BuildPark(int buttons, int worldLabels) {
  std::vector<Text*> labels;
  Application::Reset();
  Screen::SetSize(1080, 2340);
  auto& hud = GameObject::Create("Hud");
  hud.AddComponent<RectTransform>();
  hud.AddComponent<Canvas>();
  for (int i = 0; i < buttons; ++i) {
    auto& rt = Rect(hud.transform(), {float(i % 5) / 5.0f + 0.1f, float(i / 5 % 12) / 12.0f + 0.04f}, {0, 0}, {200, 160});
    auto& panel = rt.gameObject().AddComponent<Image>();
    panel.shape = ImageShape::RoundedRectangle;
    rt.gameObject().AddComponent<Button>();
    auto& icon = Rect(rt.transform(), {0.5f, 0.65f}, {0, 0}, {80, 80}).gameObject().AddComponent<Image>();
    icon.shape = ImageShape::Icon;
    icon.icon = i % 2 ? "coin" : "Lion";
    auto& label = Rect(rt.transform(), {0.5f, 0.2f}, {0, 0}, {190, 50}).gameObject().AddComponent<Text>();
    label.text = std::to_string(1250 * (i + 1));
    label.fontSize = 40.0f;
    label.effect = TextEffect::Outline;
    labels.push_back(&label);
  }
  auto& stick = Rect(hud.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
  stick.Stretch();
  auto& joystick = stick.gameObject().AddComponent<FloatingJoystick>();
  auto& base = Rect(stick.transform(), {0.5f, 0.5f}, {0, 0}, {300, 300});
  base.gameObject().AddComponent<Image>().shape = ImageShape::RoundedRectangle;
  auto& knob = Rect(base.transform(), {0.5f, 0.5f}, {0, 0}, {120, 120});
  knob.gameObject().AddComponent<Image>().shape = ImageShape::RoundedRectangle;
  joystick.base = &base;
  joystick.knob = &knob;
  joystick.SetEnabled(false);  // woken again with its parts in place
  joystick.SetEnabled(true);
  for (int i = 0; i < worldLabels; ++i) {
    auto& go = GameObject::Create("Pen");
    go.transform().SetPosition({float(i % 8) * 6.0f - 24.0f, 2.0f, float(i / 8) * 6.0f - 20.0f});
    go.AddComponent<RectTransform>().sizeDelta = {300, 120};
    go.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
    auto& price = Rect(go.transform(), {0.5f, 0.7f}, {0, 0}, {280, 60}).gameObject().AddComponent<Text>();
    price.text = "$ 12,500";
    auto& bar = Rect(go.transform(), {0.5f, 0.2f}, {0, 0}, {260, 30}).gameObject().AddComponent<Image>();
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.4f;
  }
  UiSystem::SetWorldCamera([](UiCameraView& view) {
    view.view = glm::lookAt(glm::vec3(0, 30, 25), glm::vec3(0), glm::vec3(0, 1, 0));
    view.projection = glm::perspective(glm::radians(45.0f), 1080.0f / 2340.0f, 0.1f, 200.0f);
    return true;
  });
  return labels;
}

// One frame of the UI's own work: layout, hit testing of a held, moving pointer, joystick.
void BM_UiFrame(benchmark::State& state) {
  BuildPark(static_cast<int>(state.range(0)), 40);
  Input::InjectPointer({500, 1800}, true);
  Application::Step(1.0f / 60.0f);
  float x = 500;
  const WorkCounter counter;
  for (auto _ : state) {
    x = x > 700 ? 500 : x + 3;
    Input::InjectPointerMove({x, 1800});
    Application::Step(1.0f / 60.0f);
  }
  counter.Report(state);
  Application::Reset();
}
BENCHMARK(BM_UiFrame)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);

// The end of a frame: laying out and submitting every sprite (text glyphs included) to a
// headless renderer. With the second argument 1 every HUD label's string changes each frame;
// with 0 nothing does.
void BM_UiSubmit(benchmark::State& state) {
  const std::vector<Text*> labels = BuildPark(static_cast<int>(state.range(0)), 40);
  const bool changing = state.range(1) != 0;
  Renderer renderer;
  renderer.Init(true);
  FrameParams params;
  params.viewportSize = {1080, 2340};
  std::size_t sprites = 0;
  int frame = 0;
  const WorkCounter counter;
  for (auto _ : state) {
    if (changing) {
      ++frame;
      for (std::size_t i = 0; i < labels.size(); ++i) labels[i]->SetText(std::to_string(1250 * (i + 1) + frame % 2));
    }
    UiSystem::Layout();
    renderer.BeginFrame(params);
    UiSystem::Submit(renderer);
    renderer.EndFrame();
    sprites = UiSystem::lastSprites().size();
  }
  counter.Report(state);
  state.counters["sprites"] = static_cast<double>(sprites);
  Application::Reset();
}
BENCHMARK(BM_UiSubmit)->ArgsProduct({{20, 60}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
