/*
 * Builds the geometry of each built-in particle shape from boxes, cylinders, spheres, rings and
 * single triangles. BuildParticleMesh picks the recipe and appends to the caller's mesh through
 * one MeshBuilder, while ParticleMeshKey gives the name that mesh is shared under. The two
 * switches must stay in step: a shape added to one needs a case in the other.
 */
#include "render/ParticleMeshes.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "core/Angles.hpp"
#include "engine/render/MeshBuilder.hpp"

namespace engine {
namespace {

const glm::vec4 kWhite(1.0f);
const glm::vec4 kDetail(0.8f, 0.8f, 0.8f, 1.0f);
const glm::vec4 kFeature(0.12f, 0.08f, 0.06f, 1.0f);

glm::mat4 At(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), {x, y, z}); }
// A quarter turn about X takes +Y to +Z, so a cylinder's flat end becomes the front. In products
// with At it stands on the right, so the part turns in place before it moves.
glm::mat4 FacingZ() { return glm::rotate(glm::mat4(1.0f), kPi * 0.5f, {1, 0, 0}); }

void Heart(MeshBuilder& b) {
  // Two round lobes on a square stood on its corner.
  const float depth = 0.15f;
  // The lobes' diameter of 0.5 equals the side of the square, and their centres lie close to the
  // middles of its two upper edges, so the outline runs on without a step.
  b.Cylinder(At(-0.2f, 0.1f, 0.0f) * FacingZ(), 0.25f, 0.25f, depth, 12, kWhite);
  b.Cylinder(At(0.2f, 0.1f, 0.0f) * FacingZ(), 0.25f, 0.25f, depth, 12, kWhite);
  b.Box(At(0.0f, -0.1f, 0.0f) * glm::rotate(glm::mat4(1.0f), kPi * 0.25f, {0, 0, 1}),
        {0.5f, 0.5f, depth}, kWhite, 0.0f);
}

void Star(MeshBuilder& b) {
  constexpr int kPoints = 5;
  const glm::mat4 identity(1.0f);
  auto corner = [](int i) {
    // Corners go counter-clockwise in steps of 36 degrees from the top: even ones are tips at 0.5,
    // odd ones notches at 0.2. Corner 10 lands on corner 0 again, which closes the fan.
    const float angle = kPi * 0.5f + kPi * static_cast<float>(i) / kPoints;
    const float radius = i % 2 == 0 ? 0.5f : 0.2f;
    return glm::vec3(std::cos(angle) * radius, std::sin(angle) * radius, 0.0f);
  };
  for (int i = 0; i < kPoints * 2; ++i) b.Triangle(identity, glm::vec3(0.0f), corner(i), corner(i + 1), kWhite);
}

// A round face towards +Z; the mouth curves up (smile > 0) or down.
void Face(MeshBuilder& b, float smile) {
  b.Cylinder(FacingZ(), 0.5f, 0.5f, 0.12f, 16, kWhite);
  // The disc is 0.12 deep, so its front lies at z = 0.06 and the eyes, centred there, stand half
  // out of it.
  for (float x : {-0.17f, 0.17f}) b.Sphere(At(x, 0.12f, 0.06f), 0.07f, 0, kFeature);
  // The mouth is a row of short bars along a parabola whose ends rise for a smile.
  auto mouth = [smile](float u) { return glm::vec2(0.22f * u, -0.17f + smile * 0.08f * u * u); };
  constexpr int kSegments = 5;
  for (int i = 0; i < kSegments; ++i) {
    const glm::vec2 a = mouth(-1.0f + 2.0f * static_cast<float>(i) / kSegments);
    const glm::vec2 c = mouth(-1.0f + 2.0f * static_cast<float>(i + 1) / kSegments);
    const glm::vec2 mid = 0.5f * (a + c);
    const glm::vec2 d = c - a;
    // Each bar is turned along its chord and made 0.02 longer, so neighbours overlap where the
    // curve bends. With smile = 1 the mouth's ends sit at y = -0.09 and its middle at -0.17.
    b.Box(At(mid.x, mid.y, 0.065f) * glm::rotate(glm::mat4(1.0f), std::atan2(d.y, d.x), {0, 0, 1}),
          {glm::length(d) + 0.02f, 0.045f, 0.02f}, kFeature, 0.0f);
  }
}

}  // namespace

void BuildParticleMesh(ParticleShape shape, MeshData& out) {
  MeshBuilder b(out);
  switch (shape) {
    case ParticleShape::Quad:
      b.Triangle(glm::mat4(1.0f), {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, kWhite);
      b.Triangle(glm::mat4(1.0f), {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, kWhite);
      break;
    case ParticleShape::Cube: b.Box(glm::mat4(1.0f), glm::vec3(1.0f), kWhite); break;
    case ParticleShape::Sphere: b.Sphere(glm::mat4(1.0f), 0.5f, 1, kWhite); break;
    case ParticleShape::Heart: Heart(b); break;
    case ParticleShape::Star: Star(b); break;
    case ParticleShape::Banknote:
      b.Box(glm::mat4(1.0f), {1.0f, 0.5f, 0.03f}, kWhite, 0.005f);
      // At 0.036 deep against the note's 0.03, the disc shows 0.003 on both sides.
      b.Cylinder(FacingZ(), 0.14f, 0.14f, 0.036f, 10, kDetail);
      break;
    case ParticleShape::Coin:
      b.Cylinder(FacingZ(), 0.5f, 0.5f, 0.1f, 14, kWhite);
      b.Ring(At(0.0f, 0.0f, 0.051f) * FacingZ(), 0.32f, 0.4f, 0.004f, 14, kDetail);
      break;
    case ParticleShape::Confetti: b.Box(glm::mat4(1.0f), {0.5f, 1.0f, 0.02f}, kWhite, 0.0f); break;
    case ParticleShape::Smiley: Face(b, 1.0f); break;
    case ParticleShape::Frowny: Face(b, -1.0f); break;
    // Adds nothing, as Submit takes these meshes from the model library.
    case ParticleShape::Model: break;
  }
}

const char* ParticleMeshKey(ParticleShape shape) {
  switch (shape) {
    case ParticleShape::Quad: return "particle/Quad";
    case ParticleShape::Cube: return "particle/Cube";
    case ParticleShape::Sphere: return "particle/Sphere";
    case ParticleShape::Heart: return "particle/Heart";
    case ParticleShape::Star: return "particle/Star";
    case ParticleShape::Banknote: return "particle/Banknote";
    case ParticleShape::Coin: return "particle/Coin";
    case ParticleShape::Confetti: return "particle/Confetti";
    case ParticleShape::Smiley: return "particle/Smiley";
    case ParticleShape::Frowny: return "particle/Frowny";
    case ParticleShape::Model: break;
  }
  return "particle/Model";
}

}  // namespace engine
