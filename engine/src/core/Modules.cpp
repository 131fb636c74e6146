#include <algorithm>

#include "engine/core/EngineModule.hpp"
#include "engine/core/Screen.hpp"

namespace engine {
namespace {

struct ModuleState {
  std::vector<std::unique_ptr<EngineModule>> owned;
  std::vector<EngineModule*> sorted;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

struct ScreenState {
  int width = 1248;
  int height = 2688;
};

ScreenState& ScreenSize() {
  static ScreenState state;
  return state;
}

}  // namespace

void Modules::Add(std::unique_ptr<EngineModule> module) {
  auto& s = State();
  s.sorted.push_back(module.get());
  s.owned.push_back(std::move(module));
  std::stable_sort(s.sorted.begin(), s.sorted.end(),
                   [](EngineModule* a, EngineModule* b) { return a->order() < b->order(); });
}

const std::vector<EngineModule*>& Modules::All() { return State().sorted; }

void Modules::RemoveAll() {
  auto& s = State();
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

}  // namespace engine
