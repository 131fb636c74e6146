/*
 * Makes the bird models and appends them to the caller's list. The flamingos and the peacock fill
 * a BirdLook, let BuildBird make the common parts, and then use the returned frame to place a tail
 * and, on the peacock, a crest. The penguin's upright shape is built directly, with the same names
 * for its body, head, wing and leg parts.
 */
#include <array>
#include <cmath>

#include "render/models/Bird.hpp"
#include "render/models/ModelFamilies.hpp"
#include "render/models/Quadruped.hpp"

namespace engine::models {
namespace {

// The flamingo's S-bend neck is its silhouette; the rainbow one wears every colour along it.
Model Flamingo(const char* name, glm::vec4 body, glm::vec4 wing, std::vector<glm::vec4> neck) {
  ModelAssembler m(name, Rig::Bird);
  BirdLook l;
  l.hipY = 0.82f;
  l.bodyRadii = {0.16f, 0.15f, 0.27f};
  l.bodyLift = 0.06f;
  // Points are in model space, not relative to the body, so a change of hipY or bodyLift needs
  // these moved too. BuildBird puts one more point in front, which makes five segments out of
  // these five points.
  l.neck = {{0.0f, 1.08f, 0.3f}, {0.0f, 1.2f, 0.36f}, {0.0f, 1.32f, 0.3f}, {0.0f, 1.44f, 0.26f}, {0.0f, 1.52f, 0.3f}};
  l.neckRadius = 0.032f;
  l.headRadius = 0.062f;
  l.beakLength = 0.12f;
  l.beakDroop = 35.0f;
  l.legRadius = 0.014f;
  l.toeLength = 0.07f;
  l.body = body;
  l.wing = wing;
  l.neckColors = std::move(neck);
  // Read from the look because neck has been moved from. The list must hold at least one colour,
  // since back() on an empty vector is undefined.
  l.head = l.neckColors.back();
  l.beak = Srgb(0xFBE3E8);
  l.beakTip = Srgb(0x2A2428);
  l.legs = Srgb(0xEE7E9B);
  const BirdFrame f = BuildBird(m, l);
  // Turned -100 degrees about X, the cone's +Y axis points backwards and slightly down; the z
  // scale of 0.4, applied first, flattens it.
  m.Part("tail", "body", f.tailRoot)
      .Cone(At(f.tailRoot + glm::vec3(0.0f, 0.0f, -0.04f)) * RotX(-100.0f) * Scale(1.0f, 1.0f, 0.4f), 0.1f, 0.16f, 5,
            wing);
  return m.Finish();
}

// A feather as a flat kite pointing along +Z from the origin.
void AddFeather(MeshBuilder& mesh, const glm::mat4& at, float length, float width, glm::vec4 vane, glm::vec4 eye) {
  const std::array<glm::vec2, 6> kite = {glm::vec2{0.0f, 0.0f}, {0.3f * width, 0.3f * length},
                                         {0.5f * width, 0.8f * length}, {0.0f, length},
                                         {-0.5f * width, 0.8f * length}, {-0.3f * width, 0.3f * length}};
  mesh.Prism(at, kite, 0.02f, vane);
  const std::array<glm::vec2, 6> spot = {glm::vec2{0.0f, 0.7f * length}, {0.22f * width, 0.77f * length},
                                         {0.22f * width, 0.87f * length}, {0.0f, 0.93f * length},
                                         {-0.22f * width, 0.87f * length}, {-0.22f * width, 0.77f * length}};
  // One spot on each side, so the eye shows from in front and from behind; the 0.012 offset is
  // more than half the vane's 0.02 thickness.
  for (float side : {1.0f, -1.0f}) mesh.Prism(at * At(0.0f, side * 0.012f, 0.0f), spot, 0.006f, eye);
}

Model Peacock() {
  ModelAssembler m("Peacock", Rig::Bird);
  const glm::vec4 blue = Srgb(0x2F78E0);
  BirdLook l;
  l.hipY = 0.32f;
  l.bodyRadii = {0.15f, 0.16f, 0.25f};
  l.bodyLift = 0.1f;
  l.neck = {{0.0f, 0.66f, 0.25f}, {0.0f, 0.8f, 0.26f}};
  l.neckRadius = 0.05f;
  l.headRadius = 0.065f;
  l.beakLength = 0.06f;
  l.legRadius = 0.016f;
  l.body = blue;
  l.wing = Srgb(0xC79A62);
  l.neckColors = {Srgb(0x2A6FD8), Srgb(0x2B8FD8)};
  l.head = Srgb(0x2B8FD8);
  l.beak = Srgb(0xE9D9B8);
  l.beakTip = l.beak;
  l.legs = Srgb(0x9B8E84);
  const BirdFrame f = BuildBird(m, l);
  // The crest goes into the head part that BuildBird made, so it moves with the head.
  MeshBuilder head = m.Part("head");
  for (float s : {-1.0f, 0.0f, 1.0f}) {
    const glm::vec3 base = f.headCentre + glm::vec3(0.0f, 0.8f * l.headRadius, -0.2f * l.headRadius);
    const glm::vec3 tip = base + glm::vec3(0.03f * s, 0.1f, -0.03f);
    head.Strut(glm::mat4(1.0f), base, tip, 0.006f, 0.005f, 4, l.head);
    head.Sphere(At(tip), 0.016f, 0, Srgb(0x3FC8C8));
  }
  // The train: a fan of feathers standing up behind the body, leaning back.
  MeshBuilder tail = m.Part("tail", "body", f.tailRoot);
  const glm::vec4 green = Srgb(0x3FB05A);
  const glm::vec4 eye = Srgb(0x1F4FB8);
  constexpr int kFeathers = 11;
  for (int i = 0; i < kFeathers; ++i) {
    // Eleven feathers span 160 degrees in steps of 16: i = 0 gives -80, i = 5 gives 0 and i = 10
    // gives 80.
    const float spread = -80.0f + 160.0f * static_cast<float>(i) / static_cast<float>(kFeathers - 1);
    // Longest in the middle at 0.75, falling to 0.63 at both ends.
    const float length = 0.75f - 0.12f * std::abs(spread) / 80.0f;
    // Read from the right: the feather is stood up from +Z to +Y, fanned out sideways by its
    // spread, leaned back 22 degrees and moved to the tail root. The order matters, as the lean
    // has to tilt the whole fan as one sheet.
    AddFeather(tail, At(f.tailRoot) * RotX(-22.0f) * RotZ(spread) * RotX(-90.0f), length, 0.2f,
               i % 2 == 0 ? green : Srgb(0x55C26A), eye);
  }
  return m.Finish();
}

Model Penguin() {
  ModelAssembler m("Penguin", Rig::Waddle);
  const glm::vec4 black = Srgb(0x2A2D3A);
  const glm::vec4 white = Srgb(0xFAFBFD);
  const glm::vec4 orange = Srgb(0xFFA133);
  MeshBuilder body = m.Part("body", "", {0.0f, 0.1f, 0.0f});
  // Pairs of radius and height; both ends have radius 0, which closes the shape.
  const glm::vec2 egg[] = {{0.0f, 0.06f}, {0.16f, 0.08f}, {0.22f, 0.22f}, {0.22f, 0.38f}, {0.18f, 0.5f},
                           {0.12f, 0.56f}, {0.0f, 0.58f}};
  body.Lathe(Scale(1.0f, 1.0f, 0.9f), egg, 10, black);
  // The white front reaches z = 0.07 + 0.14 = 0.21, just past the body's 0.22 * 0.9 = 0.198, so it
  // shows only as a patch on the belly.
  body.Sphere(At(0.0f, 0.3f, 0.07f) * Scale(0.18f, 0.23f, 0.14f), 1.0f, 1, white);
  body.Wedge(At(0.0f, 0.1f, -0.21f) * RotY(180.0f) * RotX(-20.0f), {0.16f, 0.05f, 0.12f}, black);

  MeshBuilder head = m.Part("head", "body", {0.0f, 0.54f, 0.0f});
  const glm::vec3 centre(0.0f, 0.66f, 0.02f);
  head.Sphere(At(centre), 0.135f, 1, black);
  for (float s : {1.0f, -1.0f}) {
    head.Sphere(At(centre + glm::vec3(s * 0.075f, 0.015f, 0.08f)) * Scale(0.05f, 0.045f, 0.04f), 1.0f, 0, white);
    AddEye(head, glm::mat4(1.0f), centre + glm::vec3(s * 0.065f, 0.025f, 0.105f), glm::normalize(glm::vec3(s * 0.5f, 0.1f, 1.0f)),
           0.02f, palette::Eye(), false);
    head.Sphere(At(centre + glm::vec3(s * 0.1f, -0.05f, 0.05f)) * Scale(0.03f, 0.035f, 0.03f), 1.0f, 0, palette::Yellow());
  }
  head.Cone(At(centre + glm::vec3(0.0f, -0.02f, 0.16f)) * RotX(95.0f) * Scale(1.0f, 1.0f, 0.7f), 0.035f, 0.1f, 6,
            orange);

  for (float s : {1.0f, -1.0f}) {
    const glm::vec3 shoulder(s * 0.2f, 0.46f, 0.0f);
    m.Part(s > 0.0f ? "wing_l" : "wing_r", "body", shoulder)
        .Sphere(At(shoulder + glm::vec3(s * 0.02f, -0.15f, -0.02f)) * RotZ(s * 12.0f) * Scale(0.03f, 0.17f, 0.08f),
                1.0f, 1, black);
    const glm::vec3 hip(s * 0.08f, 0.12f, 0.0f);
    MeshBuilder leg = m.Part(s > 0.0f ? "leg_l" : "leg_r", "", hip);
    leg.Cylinder(At(s * 0.08f, 0.08f, 0.0f), 0.035f, 0.04f, 0.12f, 6, orange);
    // Centred at half its 0.03 height, so the sole lies on y = 0.
    leg.Box(At(s * 0.08f, 0.015f, 0.05f), {0.1f, 0.03f, 0.15f}, orange, 0.01f);
  }
  m.SetStrideHz(1.6f);
  return m.Finish(1.15f);
}

}  // namespace

void AddBirds(std::vector<Model>& out) {
  const glm::vec4 pink = Srgb(0xF991AE);
  out.push_back(Flamingo("Flamingo", pink, Srgb(0xF47296), {pink}));
  out.push_back(Flamingo("RainbowFlamingo", Srgb(0xB58CF2), Srgb(0x7FC8F5),
                         {Srgb(0xF25C5C), Srgb(0xF79A3E), Srgb(0xF9D84A), Srgb(0x6CCB5F), Srgb(0x4FA3E8),
                          Srgb(0x9B7BE0)}));
  out.push_back(Peacock());
  out.push_back(Penguin());
}

}  // namespace engine::models
