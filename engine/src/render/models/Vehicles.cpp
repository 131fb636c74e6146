/*
 * Builds two jeep models from boxes, cylinders and struts and appends them to the caller's list. A
 * look holds the colours, wheel size and deluxe switch; one assembler per jeep takes the body part
 * first, then four separately named wheel parts, and hands back the finished model. Positions are
 * absolute, with +z towards the front, +x on the left and wheels resting on y = 0. The body and
 * wheel code share the wheel radius, so a change of size moves both.
 */
#include "render/models/ModelAssembler.hpp"
#include "render/models/ModelFamilies.hpp"
#include "render/models/Palette.hpp"

namespace engine::models {
namespace {

struct JeepLook {
  const char* name;
  glm::vec4 paint, trim, seat, hub;
  float wheelRadius = 0.4f;
  bool deluxe = false;  // the upgraded jeep: light bar, racing stripe, chunkier tyres
};

constexpr float kHalfTrack = 0.82f;
constexpr float kHalfBase = 1.1f;

void AddWheel(ModelAssembler& m, const char* name, float x, float z, const JeepLook& look) {
  const float r = look.wheelRadius;
  // The centre sits one radius up, so the tyre touches y = 0 whatever its size.
  const glm::vec3 axle(x, r, z);
  MeshBuilder wheel = m.Part(name, "", axle);
  // Turns the cylinders' axis from y to x; rotations multiplied on its right then spin about the
  // axle.
  const glm::mat4 across = At(axle) * RotZ(90.0f);
  const float width = look.deluxe ? 0.38f : 0.3f;
  wheel.Cylinder(across, r, r, width, 12, palette::Tyre());
  wheel.Cylinder(across, 0.55f * r, 0.55f * r, width + 0.02f, 8, look.hub);
  wheel.Cylinder(across, 0.2f * r, 0.2f * r, width + 0.05f, 6, look.trim);
  // Tread blocks make the roll visible even at a distance.
  for (int i = 0; i < 6; ++i) {
    // Each box spans the whole diameter, so six at 30 degree steps give twelve treads. With r =
    // 0.4 it is 0.84 long and stands 0.02 out of the tyre at both ends.
    wheel.Box(across * RotY(30.0f * static_cast<float>(i)),
              {2.0f * r + 0.04f, 0.6f * width, 0.12f}, Srgb(0x3E4046), 0.0f);
  }
}

void AddBody(ModelAssembler& m, const JeepLook& look) {
  // Body heights are written for a 0.4 wheel; a 0.48 wheel raises them all by 0.08.
  const float lift = look.wheelRadius - 0.4f;
  MeshBuilder b = m.Part("body", "", {0.0f, look.wheelRadius, 0.0f});
  const auto at = [lift](float x, float y, float z) { return At(x, y + lift, z); };
  b.Box(at(0.0f, 0.72f, 0.0f), {1.72f, 0.5f, 3.3f}, look.paint, 0.06f);
  b.Box(at(0.0f, 0.5f, 0.0f), {1.5f, 0.16f, 3.0f}, Srgb(0x3A3C42), 0.02f);
  b.Box(at(0.0f, 1.02f, 1.12f), {1.62f, 0.14f, 1.05f}, look.paint, 0.05f);
  for (float s : {1.0f, -1.0f}) {
    for (float z : {kHalfBase, -kHalfBase}) {
      // The guard's underside is at 0.91 + lift, while the tread top is at 2r + 0.02. At r = 0.48
      // that is 0.99 against 0.98, so a radius much above 0.49 would cut into it.
      b.Box(at(s * 0.86f, 0.96f, z), {0.42f, 0.1f, 1.0f}, look.trim, 0.03f);
    }
    b.Cylinder(at(s * 0.55f, 0.78f, 1.66f) * RotX(90.0f), 0.11f, 0.11f, 0.06f, 8, Srgb(0xFFF3C4));
    b.Box(at(s * 0.7f, 0.78f, -1.66f), {0.18f, 0.12f, 0.04f}, palette::Red(), 0.01f);
  }
  b.Box(at(0.0f, 0.78f, 1.68f), {0.7f, 0.3f, 0.04f}, Srgb(0x2F3138), 0.01f);
  b.Box(at(0.0f, 0.55f, 1.72f), {1.8f, 0.16f, 0.16f}, Srgb(0x4A4D55), 0.03f);
  b.Box(at(0.0f, 0.55f, -1.72f), {1.8f, 0.16f, 0.16f}, Srgb(0x4A4D55), 0.03f);

  // Open cab: two rows of seats, the windscreen and a roll bar the keeper holds on to.
  for (float z : {0.15f, -0.75f}) {
    b.Box(at(0.0f, 1.05f, z), {1.4f, 0.16f, 0.5f}, look.seat, 0.04f);
    b.Box(at(0.0f, 1.3f, z - 0.25f), {1.4f, 0.4f, 0.12f}, look.seat, 0.04f);
  }
  const glm::vec4 metal = palette::Metal();
  for (float s : {1.0f, -1.0f}) {
    // Struts take end points instead of a placement matrix, so lift is added by hand here and
    // below.
    b.Strut(glm::mat4(1.0f), {s * 0.78f, 1.05f + lift, 0.62f}, {s * 0.78f, 1.5f + lift, 0.5f}, 0.03f, 0.03f, 5,
            look.trim);
    b.Strut(glm::mat4(1.0f), {s * 0.78f, 0.97f + lift, -1.3f}, {s * 0.78f, 1.75f + lift, -1.2f}, 0.04f, 0.04f, 6,
            metal);
  }
  b.Strut(glm::mat4(1.0f), {0.8f, 1.75f + lift, -1.2f}, {-0.8f, 1.75f + lift, -1.2f}, 0.04f, 0.04f, 6, metal);
  b.Box(at(0.0f, 1.27f, 0.56f) * RotX(-12.0f), {1.5f, 0.42f, 0.03f}, palette::Glass(), 0.0f);
  b.Strut(glm::mat4(1.0f), {0.8f, 1.5f + lift, 0.5f}, {-0.8f, 1.5f + lift, 0.5f}, 0.03f, 0.03f, 5, look.trim);
  b.Cylinder(at(0.38f, 1.25f, 0.32f) * RotX(60.0f), 0.14f, 0.14f, 0.03f, 8, Srgb(0x2F3138));
  // The spare wheel rides on the tailgate.
  b.Cylinder(at(0.0f, 1.0f, -1.74f) * RotX(90.0f), 0.34f, 0.34f, 0.2f, 12, palette::Tyre());
  b.Cylinder(at(0.0f, 1.0f, -1.74f) * RotX(90.0f), 0.18f, 0.18f, 0.22f, 8, look.hub);

  if (look.deluxe) {
    b.Box(at(0.0f, 1.81f, -1.2f), {1.3f, 0.1f, 0.12f}, Srgb(0x2F3138), 0.02f);
    for (int i = 0; i < 4; ++i) {
      const float x = -0.45f + 0.3f * static_cast<float>(i);
      // The lamps' centres lie at x = -0.45, -0.15, 0.15 and 0.45, just proud of the bar's front
      // face.
      b.Cylinder(at(x, 1.81f, -1.13f) * RotX(90.0f), 0.05f, 0.05f, 0.04f, 8, Srgb(0xFFF1A8));
    }
    // The bonnet's top is 1.02 + 0.07 = 1.09, so this stripe lies on it instead of flickering
    // inside the same plane.
    b.Box(at(0.0f, 1.095f, 1.12f), {0.3f, 0.01f, 1.06f}, look.trim, 0.0f);
    b.Box(at(0.0f, 0.97f, 0.0f), {0.3f, 0.01f, 3.3f}, look.trim, 0.0f);
    for (float s : {1.0f, -1.0f}) {
      b.Strut(glm::mat4(1.0f), {s * 0.92f, 0.55f + lift, 0.6f}, {s * 0.92f, 0.55f + lift, -0.6f}, 0.05f, 0.05f, 6,
              metal);
    }
  }
}

Model Jeep(const JeepLook& look) {
  ModelAssembler m(look.name, Rig::Vehicle);
  AddBody(m, look);
  AddWheel(m, "wheel_fl", kHalfTrack, kHalfBase, look);
  AddWheel(m, "wheel_fr", -kHalfTrack, kHalfBase, look);
  AddWheel(m, "wheel_rl", kHalfTrack, -kHalfBase, look);
  AddWheel(m, "wheel_rr", -kHalfTrack, -kHalfBase, look);
  return m.Finish();
}

}  // namespace

void AddVehicles(std::vector<Model>& out) {
  // Values go in by position: paint, trim, seat, hub. The plain jeep leaves out the last two and
  // gets the 0.4 wheel without extras.
  out.push_back(Jeep({"Jeep", Srgb(0x5DB453), Srgb(0x3E8C3E), palette::Khaki(), palette::Metal()}));
  out.push_back(Jeep({"SuperJeep", Srgb(0xE8463E), palette::Gold(), Srgb(0x34363D), palette::Gold(), 0.48f, true}));
}

}  // namespace engine::models
