#include "engine/data/EngineComponents.hpp"

#include "engine/render/RenderComponents.hpp"

namespace engine {

void RegisterEngineComponents() {
  // The registry lives for the whole program, so one pass is enough.
  static bool registered = false;
  if (registered) return;
  registered = true;
  // Each engine area with authored components adds its `Register<Area>Components();` call here.
  RegisterRenderComponents();
}

}  // namespace engine
