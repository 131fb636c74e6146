/*
 * Runs particle effects on the CPU and hands their particles to the renderer. Each Update ages and
 * moves the living particles, advances the clock, then asks the effect's EmitCount how many to
 * add, until that call sets the finished flag. Submit later turns each particle into a matrix and
 * a colour and draws it with a shared mesh or a library model's meshes. ParticleBurst and
 * ParticleFountain differ only in when and how many they emit.
 */
#include "engine/render/Particles.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "core/Angles.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/ModelLibrary.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "render/ParticleMeshes.hpp"

namespace engine {
namespace {

// A direction within `spreadDegrees` of +Y, spread evenly over that part of the sphere.
glm::vec3 InCone(float spreadDegrees) {
  // Equal steps of the cosine cover equal areas of a sphere, so drawing the cosine evenly avoids
  // crowding around +Y. A spread of 60 degrees draws from 0.5 to 1.
  const float cosSpread = std::cos(glm::radians(std::clamp(spreadDegrees, 0.0f, 180.0f)));
  const float cosTheta = Random::Range(cosSpread, 1.0f);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = Random::Range(0.0f, kTau);
  return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}

const glm::quat kTurnAround = glm::angleAxis(kTau * 0.5f, glm::vec3(0, 1, 0));

bool FacesCamera(ParticleShape shape) {
  return shape == ParticleShape::Quad || shape == ParticleShape::Smiley || shape == ParticleShape::Frowny;
}

glm::vec3 RandomAxis() {
  const glm::vec3 v = Random::insideUnitSphere();
  const float length = glm::length(v);
  // A vector this short has no dependable direction and could divide by zero, so +Y stands in.
  return length > 1e-3f ? v / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

}  // namespace

// Particles still alive are kept; only the clock, the finished flag and the subclass's own state
// start over.
void ParticleEffect::Play() {
  elapsed_ = 0.0f;
  finished_ = false;
  Restart();
}

void ParticleEffect::Update() {
  const float dt = Time::deltaTime();
  // Simulating before emitting leaves new particles at age zero, at their spawn point, for their
  // first draw.
  Simulate(dt);
  elapsed_ += dt;
  if (!finished_) Emit(EmitCount(dt, finished_));
  if (isDone() && destroyWhenDone) Destroy(gameObject());
}

void ParticleEffect::Simulate(float dt) {
  // Clamped because a long frame could otherwise reverse the motion: drag 5 with dt 0.25 would
  // give -0.25.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, so removal is cheap but order is not kept. The index
      // stays put because the moved particle has not had its step yet.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity.y -= gravity * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    p.angle += p.spinRate * dt;
    ++i;
  }
}

void ParticleEffect::Emit(int count) {
  if (count <= 0) return;
  const int room = kMaxParticles - particleCount();
  if (count > room) {
    if (!reportedCap_)
      Debug::LogError("{} on '{}': more than {} particles at once; the extra ones are dropped",
                      type().name, name(), kMaxParticles);
    reportedCap_ = true;
    count = std::max(room, 0);
  }
  const Transform& t = transform();
  const glm::vec3 origin = t.position();
  const glm::quat rotation = t.rotation();
  for (int i = 0; i < count; ++i) {
    Particle p;
    // Position and velocity are in world space, so particles already emitted do not follow the
    // object when it moves or turns.
    p.position = origin + Random::insideUnitSphere() * emitRadius;
    p.velocity = rotation * InCone(spreadAngle) * Random::Range(speedMin, speedMax);
    p.spinAxis = RandomAxis();
    p.angle = spin != 0.0f ? Random::Range(0.0f, kTau) : 0.0f;
    p.spinRate = glm::radians(Random::Range(-spin, spin));
    p.age = 0.0f;
    // MatrixOf and Submit divide by the lifetime, so it must stay above zero.
    p.lifetime = std::max(Random::Range(lifetimeMin, lifetimeMax), 1e-3f);
    p.color = colors.empty() ? glm::vec4(1.0f)
                             : colors[static_cast<std::size_t>(Random::Range(0, static_cast<int>(colors.size())))];
    particles_.push_back(p);
  }
}

glm::mat4 ParticleEffect::MatrixOf(const Particle& p, const glm::quat& cameraRotation) const {
  const float life = p.age / p.lifetime;
  // With startSize 0.2 and endSize 0.6, a particle aged 1 of 4 seconds has size 0.3.
  const float size = startSize + (endSize - startSize) * life;
  // Billboards turn their front (+Z) towards the camera, then spin in the screen's plane.
  const glm::quat turn = FacesCamera(shape) ? cameraRotation * kTurnAround * glm::angleAxis(p.angle, glm::vec3(0, 0, 1))
                                            : glm::angleAxis(p.angle, p.spinAxis);
  return glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(turn) *
         glm::scale(glm::mat4(1.0f), glm::vec3(size));
}

void ParticleEffect::Submit(RenderFrame& frame) {
  if (particles_.empty()) return;
  std::span<const MeshHandle> meshes;
  const Model* source = nullptr;
  // Declared out here because the span may point at it until the drawing loop ends.
  MeshHandle single;
  if (shape == ParticleShape::Model) {
    source = ModelLibrary::Find(model);
    if (!source) {
      if (!reportedModel_)
        Debug::LogError("{} on '{}': the model library has no model named '{}'; no particles drawn",
                        type().name, name(), model);
      reportedModel_ = true;
      return;
    }
    meshes = frame.module.ModelMeshes(*source);
  } else {
    single = frame.module.SharedMesh(ParticleMeshKey(shape),
                                     [this](MeshData& mesh) { BuildParticleMesh(shape, mesh); });
    meshes = std::span<const MeshHandle>(&single, 1);
  }
  for (const Particle& p : particles_) {
    const glm::mat4 world = MatrixOf(p, frame.cameraRotation);
    glm::vec4 color = p.color;
    const float left = 1.0f - p.age / p.lifetime;
    // With fadeOut 0.25 and a tenth of the life left, alpha is multiplied by 0.4. Lit particles
    // keep their alpha.
    if (!lit && fadeOut > 0.0f && left < fadeOut) color.a *= left / fadeOut;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
      if (!meshes[i].valid()) continue;
      // Meshes and model parts share an index. Untinted parts ignore the particle's colour but
      // still take its alpha, so they fade with the rest.
      const bool tinted = !source || source->parts[i].tinted;
      const glm::vec4 c = tinted ? color : glm::vec4(1.0f, 1.0f, 1.0f, color.a);
      if (lit) {
        frame.renderer.DrawMesh(meshes[i], world, c, false);
      } else {
        frame.renderer.DrawUnlit(meshes[i], world, c);
      }
    }
  }
}

int ParticleBurst::EmitCount(float, bool& finished) {
  if (elapsed() < delay) return 0;
  // Update stops asking once this is set, so the burst fires a single time per Play; the count
  // returned here is still emitted.
  finished = true;
  return std::max(count, 0);
}

int ParticleFountain::EmitCount(float dt, bool& finished) {
  if (stopRequested_) {
    finished = true;
    return 0;
  }
  const float now = elapsed();
  const bool timed = duration > 0.0f;
  // Only the part of this frame inside the fountain's duration emits.
  const float covered = timed ? std::clamp(duration - (now - dt), 0.0f, dt) : dt;
  // The fraction carries over between frames: 50 per second at 0.01 s adds 0.5, giving one
  // particle every second frame.
  owed_ += std::max(rate, 0.0f) * covered;
  const float whole = std::floor(owed_);
  owed_ -= whole;
  if (timed && now >= duration) finished = true;
  // Limited while still a float, since converting a value too large for int is undefined.
  return static_cast<int>(std::min(whole, static_cast<float>(kMaxParticles)));
}

void ParticleFountain::Restart() {
  owed_ = 0.0f;
  // Left set, it would end the replayed fountain on its first EmitCount.
  stopRequested_ = false;
}

}  // namespace engine
