#pragma once
#include "engine/render/MeshData.hpp"
#include "engine/render/Particles.hpp"

namespace engine {

/// The mesh of a built-in particle shape, about one metre across, white (light grey details),
/// centred on the origin and facing +Z. Nothing for ParticleShape::Model.
void BuildParticleMesh(ParticleShape shape, MeshData& out);

/// The key under which the render module shares that mesh.
const char* ParticleMeshKey(ParticleShape shape);

}  // namespace engine
