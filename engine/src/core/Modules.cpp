/*
 * Keeps two program-wide stores, each made on first use: the registered modules and the screen
 * size. Modules are owned in the order they were added and listed through raw pointers in the
 * order they run. The screen part compares a size with a reference size to get one scale factor.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/EngineModule.hpp"
#include "engine/core/Screen.hpp"

namespace engine {
namespace {

struct ModuleState {
  std::vector<std::unique_ptr<EngineModule>> owned;
  std::vector<EngineModule*> sorted;
};

ModuleState& ModuleRegistry() {
  static ModuleState state;
  return state;
}

struct ScreenState {
  int width = static_cast<int>(Screen::kReferenceSize.x);
  int height = static_cast<int>(Screen::kReferenceSize.y);
};

ScreenState& ScreenSize() {
  static ScreenState state;
  return state;
}

}  // namespace

void Modules::Add(std::unique_ptr<EngineModule> module) {
  auto& s = ModuleRegistry();
  s.sorted.push_back(module.get());
  s.owned.push_back(std::move(module));
  // Stable, so modules of equal order keep the order they were added in.
  std::stable_sort(s.sorted.begin(), s.sorted.end(),
                   [](EngineModule* a, EngineModule* b) { return a->order() < b->order(); });
}

const std::vector<EngineModule*>& Modules::All() { return ModuleRegistry().sorted; }

void Modules::RemoveAll() {
  auto& s = ModuleRegistry();
  // A copy, so a Shutdown that adds a module cannot disturb this loop.
  const auto modules = s.sorted;
  for (EngineModule* m : modules) m->Shutdown();
  s.sorted.clear();
  s.owned.clear();
}

int Screen::width() { return ScreenSize().width; }
int Screen::height() { return ScreenSize().height; }
void Screen::SetSize(int width, int height) {
  ScreenSize().width = std::max(1, width);
  ScreenSize().height = std::max(1, height);
}

float Screen::ScaleFor(glm::vec2 screenSize, glm::vec2 reference, float match) {
  // Negated comparisons, so a NaN size also gives 1.
  if (!(reference.x > 0.0f) || !(reference.y > 0.0f) || !(screenSize.x > 0.0f) || !(screenSize.y > 0.0f))
    return 1.0f;
  // Blending the logarithms keeps a 2x wider screen and a 2x taller one symmetric around 0.5.
  const float t = std::clamp(match, 0.0f, 1.0f);
  const float logWidth = std::log2(screenSize.x / reference.x);
  const float logHeight = std::log2(screenSize.y / reference.y);
  // With 3840x1080 against 1920x1080 the logarithms are 1 and 0, so a match of 0.5 gives 2^0.5,
  // about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float Screen::referenceScale() {
  return ScaleFor({static_cast<float>(width()), static_cast<float>(height())}, kReferenceSize, 0.5f);
}

}  // namespace engine
