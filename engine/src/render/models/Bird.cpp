/*
 * Builds the parts that birds share from one set of measurements, in model space with y up and the
 * beak towards +Z. BuildBird works from the body centre through the neck to the head, each placed
 * from the one before, then adds mirrored wings and legs. The frame it returns gives callers the
 * points for their own tail or crest, so it has to run before those are added.
 */
#include "render/models/Bird.hpp"

#include <cmath>

#include "render/models/Quadruped.hpp"

namespace engine::models {
namespace {

void AddLeg(MeshBuilder leg, const BirdLook& look, float x) {
  const glm::vec3 hip(x, look.hipY, 0.0f);
  // The joint halfway down bends backwards, as a bird's ankle does.
  const glm::vec3 ankle(x, 0.5f * look.hipY, -0.06f * look.hipY);
  // One leg radius up, so the round foot touches the ground at y = 0.
  const glm::vec3 foot(x, look.legRadius, 0.0f);
  const float r = look.legRadius;
  AddChain(leg, glm::mat4(1.0f), {hip, ankle, foot}, 1.3f * r, r, 5, {look.legs});
  for (float yaw : {-35.0f, 0.0f, 35.0f}) {
    const glm::vec3 tip = foot + look.toeLength * glm::vec3(std::sin(glm::radians(yaw)), 0.0f,
                                                            std::cos(glm::radians(yaw)));
    leg.Strut(glm::mat4(1.0f), foot, {tip.x, r, tip.z}, r, 0.7f * r, 4, look.legs);
  }
}

}  // namespace

BirdFrame BuildBird(ModelAssembler& model, const BirdLook& look) {
  BirdFrame f;
  const glm::vec3 r = look.bodyRadii;
  f.bodyCentre = {0.0f, look.hipY + look.bodyLift, 0.0f};
  f.tailRoot = f.bodyCentre + glm::vec3(0.0f, 0.2f * r.y, -0.85f * r.z);

  MeshBuilder body = model.Part("body", "", f.bodyCentre);
  body.Sphere(At(f.bodyCentre) * RotX(-8.0f) * Scale(r.x, r.y, r.z), 1.0f, 1, look.body);

  std::vector<glm::vec3> neck = look.neck;
  if (neck.empty()) neck = {f.bodyCentre + glm::vec3(0.0f, 0.6f * r.y, 0.7f * r.z)};
  // The added first point lies inside the body, so the chain starts hidden there and has at least
  // two points even when the look gives none.
  neck.insert(neck.begin(), f.bodyCentre + glm::vec3(0.0f, 0.3f * r.y, 0.6f * r.z));
  std::vector<glm::vec4> neckColors = look.neckColors;
  if (neckColors.empty()) neckColors.push_back(look.body);
  MeshBuilder neckMesh = model.Part("neck", "body", neck.front());
  AddChain(neckMesh, glm::mat4(1.0f), neck, look.neckRadius * 1.2f, look.neckRadius, 6, neckColors);

  f.headCentre = neck.back() + glm::vec3(0.0f, 0.4f * look.headRadius, 0.2f * look.headRadius);
  MeshBuilder head = model.Part("head", "neck", neck.back());
  const float hr = look.headRadius;
  head.Sphere(At(f.headCentre), hr, 1, look.head);
  // The cones extend along local +Y; 90 degrees tips that to +Z and the droop carries it further
  // down, so a droop of 10 gives a direction of about (0, -0.17, 0.98).
  const glm::mat4 beak = At(f.headCentre + glm::vec3(0.0f, -0.1f * hr, 0.8f * hr)) * RotX(90.0f + look.beakDroop);
  head.Cone(beak * At(0.0f, 0.5f * look.beakLength, 0.0f), 0.35f * hr, look.beakLength, 6, look.beak);
  head.Cone(beak * At(0.0f, look.beakLength, 0.0f) * RotX(20.0f), 0.2f * hr, 0.35f * look.beakLength, 6,
            look.beakTip);
  for (float s : {1.0f, -1.0f}) {
    const glm::vec3 out = glm::normalize(glm::vec3(s * 0.8f, 0.3f, 0.5f));
    AddEye(head, glm::mat4(1.0f), f.headCentre + 0.85f * hr * out, out, 0.22f * hr, palette::Eye(), false);
  }

  // The bird faces +Z, so +X is its left and s = 1 makes wing_l.
  for (float s : {1.0f, -1.0f}) {
    const glm::vec3 shoulder = f.bodyCentre + glm::vec3(s * 0.85f * r.x, 0.35f * r.y, 0.35f * r.z);
    MeshBuilder wing = model.Part(s > 0.0f ? "wing_l" : "wing_r", "body", shoulder);
    wing.Sphere(At(shoulder + glm::vec3(s * 0.08f * r.x, -0.35f * r.y, -0.55f * r.z)) * RotX(-12.0f) *
                    Scale(0.28f * r.x, 0.6f * r.y, 0.95f * r.z),
                1.0f, 1, look.wing);
  }
  for (float s : {1.0f, -1.0f}) {
    const float x = s * 0.4f * r.x;
    AddLeg(model.Part(s > 0.0f ? "leg_l" : "leg_r", "", {x, look.hipY, 0.0f}), look, x);
  }
  return f;
}

}  // namespace engine::models
