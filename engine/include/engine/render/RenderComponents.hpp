#pragma once

namespace engine {

/// Makes Camera, VirtualFollowCamera, SunLight, MeshRenderer, ParticleBurst, ParticleFountain and
/// DashedLineRenderer nameable in scene files.
void RegisterRenderComponents();

}  // namespace engine
