/*
 * Puts a Renderable on the RenderModule's draw list when enabled and takes it off when disabled,
 * if Find still gives a module.
 */
#include "engine/render/Renderable.hpp"

#include "engine/render/RenderModule.hpp"

namespace engine {

void Renderable::OnEnable() { RenderModule::Instance().Add(*this); }

void Renderable::OnDisable() {
  if (RenderModule* m = RenderModule::Find()) m->Remove(*this);
}

}  // namespace engine
