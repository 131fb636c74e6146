/*
 * Enabled suns register with the render module and disabled ones leave it, while main() returns
 * the first one listed, or null when there is no module or no sun.
 */
#include "engine/render/SunLight.hpp"

#include "engine/render/RenderModule.hpp"

namespace engine {

SunLight* SunLight::main() {
  RenderModule* module = RenderModule::Find();
  return module && !module->suns().empty() ? module->suns().front() : nullptr;
}

void SunLight::OnEnable() { RenderModule::Instance().Add(*this); }

void SunLight::OnDisable() {
  if (RenderModule* m = RenderModule::Find()) m->Remove(*this);
}

}  // namespace engine
