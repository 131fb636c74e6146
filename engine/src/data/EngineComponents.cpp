#include "engine/data/EngineComponents.hpp"

#include "engine/anim/AnimComponents.hpp"
#include "engine/input/InputComponents.hpp"
#include "engine/nav/NavComponents.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/ui/UiComponents.hpp"

namespace engine {

void RegisterEngineComponents() {
  // The registry lives for the whole program, so one pass is enough.
  static bool registered = false;
  if (registered) return;
  registered = true;
  // Each engine area with authored components adds its `Register<Area>Components();` call here.
  RegisterNavComponents();
  RegisterAnimComponents();
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterUiComponents();
  RegisterInputComponents();
}

}  // namespace engine
