/*
 * Enters seven render component types in ComponentRegistry, one Register call per type. A type
 * that joins this group needs its own line here and its header among the includes above, since
 * Register is a template on the complete type.
 */
#include "engine/render/RenderComponents.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/DashedLineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Particles.hpp"
#include "engine/render/SunLight.hpp"
#include "engine/render/VirtualFollowCamera.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {

void RegisterRenderComponents() {
  ComponentRegistry::Register<Camera>();
  ComponentRegistry::Register<VirtualFollowCamera>();
  ComponentRegistry::Register<SunLight>();
  ComponentRegistry::Register<MeshRenderer>();
  ComponentRegistry::Register<ParticleBurst>();
  ComponentRegistry::Register<ParticleFountain>();
  ComponentRegistry::Register<DashedLineRenderer>();
}

}  // namespace engine
