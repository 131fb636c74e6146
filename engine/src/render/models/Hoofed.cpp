/*
 * Builds the deer family, elk, zebra and giraffe from one grazer outline. Grazer scales a slender
 * four-legged look by size, the animals override fields of it where they differ, and
 * BuildQuadruped makes the parts and returns a frame. Antlers, mane, spots and head stalks are
 * then placed from that frame and added to the parts by name, so an override made after the build
 * would not reach the body.
 */
#include <cmath>

#include "render/models/ModelFamilies.hpp"
#include "render/models/Palette.hpp"
#include "render/models/Quadruped.hpp"

namespace engine::models {
namespace {

// Slender legs, hooves, a raised neck and a long head: the grazer's outline.
QuadrupedLook Grazer(float size, glm::vec4 coat, glm::vec4 belly) {
  QuadrupedLook l;
  l.bodyLength = 1.0f * size;
  l.bodyWidth = 0.34f * size;
  l.bodyHeight = 0.42f * size;
  l.bodyY = 0.8f * size;
  l.chest = 1.05f;
  l.rump = 0.95f;
  l.legRadius = 0.036f * size;
  l.legInset = 0.16f;
  l.feet = FootShape::Hoof;
  // The elk, zebra and giraffe add to the neck by its part name, which relies on the neck being a
  // part of its own.
  l.neckPart = true;
  l.neckLength = 0.36f * size;
  l.neckRadius = 0.09f * size;
  l.neckTilt = 28.0f;
  l.head = HeadShape::Long;
  l.headSize = glm::vec3(0.17f, 0.19f, 0.34f) * size;
  l.headPitch = 30.0f;
  l.snoutLength = 0.04f * size;
  l.snoutSize = glm::vec2(0.13f, 0.11f) * size;
  l.eyesForward = 0.2f;
  l.ears = EarShape::Long;
  l.earSize = 0.17f * size;
  l.tail = TailShape::Stub;
  l.tailRadius = 0.05f * size;
  l.coat = coat;
  l.belly = belly;
  l.legs = coat;
  l.footColor = Srgb(0x3B302C);
  l.muzzle = coat;
  l.tailTip = belly;
  return l;
}

// Antlers sweep up, out and back from the crown, with tines rising forward off the beam.
void AddAntlers(MeshBuilder head, const QuadrupedFrame& f, float size, int tines, glm::vec4 color) {
  for (float s : {1.0f, -1.0f}) {
    const glm::vec3 base = f.OnHead({0.35f * s, 0.9f, -0.25f});
    std::vector<glm::vec3> beam = {base};
    const glm::vec3 steps[] = {{0.12f * s, 0.16f, -0.06f}, {0.08f * s, 0.18f, -0.1f}, {0.02f * s, 0.16f, -0.08f}};
    // Each step starts from the last point, so the beam has four points; at size 0.8 it rises 0.8
    // * (0.16 + 0.18 + 0.16) = 0.4.
    for (const glm::vec3& step : steps) beam.push_back(beam.back() + size * step);
    AddChain(head, f.head, beam, 0.03f * size, 0.018f * size, 5, {color});
    for (int t = 0; t < tines; ++t) {
      // Tines start at beam points 1, 2 and 3 and then wrap round; none grows from the base. A
      // fourth, t = 3, shares point 1 with the first but rises 0.08 where that one rises 0.14,
      // both times size, so the two do not coincide.
      const glm::vec3 from = beam[static_cast<std::size_t>(1 + t % 3)];
      const glm::vec3 to = from + size * glm::vec3(0.03f * s, 0.14f - 0.02f * static_cast<float>(t), 0.09f);
      head.Strut(f.head, from, to, 0.02f * size, 0.01f * size, 4, color);
    }
  }
}

Model Deer(const char* name, glm::vec4 coat, glm::vec4 belly, glm::vec4 antlers, float antlerSize = 0.8f,
           int tines = 2) {
  ModelAssembler m(name, Rig::Quadruped);
  const QuadrupedFrame f = BuildQuadruped(m, Grazer(1.0f, coat, belly));
  AddBodySpots(m.Part("body"), f, 9, 0.04f, belly, 2);
  AddAntlers(m.Part("head"), f, antlerSize, tines, antlers);
  return m.Finish();
}

Model Elk() {
  ModelAssembler m("Elk", Rig::Quadruped);
  QuadrupedLook l = Grazer(1.45f, Srgb(0xA87447), Srgb(0xE9D3A8));
  l.neck = Srgb(0x5E3F2B);
  l.headColor = Srgb(0x7A5034);
  l.legs = Srgb(0x5E3F2B);
  // Replaces the scaled value of 0.09 * 1.45, about 0.13. Lengths set after Grazer are final and
  // are not multiplied by its size.
  l.neckRadius = 0.16f;
  l.ears = EarShape::Pointy;
  l.earSize = 0.14f;
  const QuadrupedFrame f = BuildQuadruped(m, l);
  // A pale rump patch and a dark shaggy throat are what set an elk apart from a big deer.
  m.Part("body").Sphere(At(f.bodyCentre + glm::vec3(0.0f, 0.05f, -0.9f * f.bodyHalf.z)) * Scale(0.2f, 0.22f, 0.1f),
                        1.0f, 1, Srgb(0xF1E1BE));
  // Two fifths of the way up the neck, shifted down and forward to the throat side.
  m.Part("neck").Sphere(At(glm::mix(f.neckBase, f.neckTop, 0.4f) + glm::vec3(0.0f, -0.06f, 0.08f)) *
                            Scale(0.15f, 0.22f, 0.13f),
                        1.0f, 1, Srgb(0x4C3323), 0.12f, 4);
  AddAntlers(m.Part("head"), f, 1.2f, 3, Srgb(0xF2E6C8));
  return m.Finish();
}

Model Zebra() {
  ModelAssembler m("Zebra", Rig::Quadruped);
  const glm::vec4 white = Srgb(0xF7F7F4);
  const glm::vec4 black = Srgb(0x25242A);
  QuadrupedLook l = Grazer(1.15f, white, white);
  l.bodyWidth = 0.46f;
  l.bodyHeight = 0.52f;
  l.legRadius = 0.055f;
  l.neckRadius = 0.13f;
  l.neckTilt = 38.0f;
  l.headSize = {0.2f, 0.24f, 0.5f};
  l.headPitch = 40.0f;
  l.snoutLength = 0.05f;
  l.snoutSize = {0.17f, 0.15f};
  l.muzzle = black;
  l.ears = EarShape::Pointy;
  l.earSize = 0.15f;
  l.earInner = white;
  l.tail = TailShape::Tufted;
  l.tailLength = 0.45f;
  l.tailRadius = 0.025f;
  l.tailDroop = 65.0f;
  l.tailTip = black;
  l.bodyBands = Stripes(13, white, black);
  l.neckBands = Stripes(7, white, black);
  l.neckBands.front() = black;
  l.legBands = {white, black, white, black};
  const QuadrupedFrame f = BuildQuadruped(m, l);
  // The upright mane runs along the back of the neck.
  const glm::vec3 along = glm::normalize(f.neckTop - f.neckBase);
  // At right angles to the neck: along (0, 0.8, 0.6) gives (0, 0.6, -0.8), which points up and
  // backwards. It has unit length as long as the neck does not lean sideways.
  const glm::vec3 back(0.0f, along.z, -along.y);
  const float r = l.neckRadius;
  // Offset by 0.9 of the neck radius, so the strut is rooted in the neck and still stands out from
  // it; the top end runs 0.05 further along.
  m.Part("neck").Strut(glm::mat4(1.0f), f.neckBase + 0.9f * r * back, f.neckTop + 0.9f * r * back + 0.05f * along,
                       0.05f, 0.04f, 4, black);
  return m.Finish();
}

Model Giraffe() {
  ModelAssembler m("Giraffe", Rig::Quadruped);
  const glm::vec4 coat = Srgb(0xF4C763);
  const glm::vec4 patch = Srgb(0xB2632D);
  QuadrupedLook l = Grazer(1.0f, coat, coat);
  l.bodyLength = 1.5f;
  l.bodyWidth = 0.55f;
  l.bodyHeight = 0.7f;
  l.bodyY = 1.75f;
  l.legRadius = 0.07f;
  l.neckLength = 1.55f;
  l.neckRadius = 0.13f;
  l.neckTilt = 24.0f;
  l.headSize = {0.2f, 0.22f, 0.45f};
  l.headPitch = 35.0f;
  l.snoutSize = {0.17f, 0.14f};
  l.muzzle = Srgb(0xE7B653);
  l.ears = EarShape::Pointy;
  l.earSize = 0.12f;
  l.earInner = Srgb(0xF6DDA0);
  l.tail = TailShape::Tufted;
  l.tailLength = 0.6f;
  l.tailRadius = 0.025f;
  l.tailDroop = 70.0f;
  l.tailTip = Srgb(0x4A2E1E);
  l.legs = Srgb(0xF7D78E);
  const QuadrupedFrame f = BuildQuadruped(m, l);
  AddBodySpots(m.Part("body"), f, 16, 0.09f, patch, 5);
  MeshBuilder neck = m.Part("neck");
  for (int i = 0; i < 6; ++i) {
    // Six patches at 0.1, 0.24 and so on up to 0.8 of the neck's length, on alternate sides.
    const float u = 0.1f + 0.14f * static_cast<float>(i);
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    const glm::vec3 p = glm::mix(f.neckBase, f.neckTop, u) + glm::vec3(side * 0.09f, 0.0f, 0.0f);
    // The turn points the ellipsoid's thin axis, y, out along x on the patch's own side, so it
    // lies flat against the neck.
    neck.Sphere(At(p) * RotZ(-90.0f * side) * Scale(0.07f, 0.025f, 0.07f), 1.0f, 0, patch);
  }
  MeshBuilder head = m.Part("head");
  for (float s : {1.0f, -1.0f}) {
    const glm::vec3 root = f.OnHead({0.3f * s, 1.0f, -0.45f});
    const glm::vec3 tip = root + glm::vec3(0.03f * s, 0.15f, -0.04f);
    head.Strut(f.head, root, tip, 0.025f, 0.02f, 5, coat);
    // The knob uses the same head-space tip as the stalk, so the two stay joined if the head's
    // pose changes.
    head.Sphere(f.head * At(tip), 0.032f, 1, Srgb(0x4A2E1E));
  }
  return m.Finish();
}

}  // namespace

void AddHoofed(std::vector<Model>& out) {
  // These four share one body of size 1 and differ in colours and antlers; the first two take the
  // defaults of size 0.8 and two tines a side.
  out.push_back(Deer("Deer", Srgb(0xC98B52), Srgb(0xF8EBD4), Srgb(0xE9D9B5)));
  out.push_back(Deer("GoldenDeer", Srgb(0xF5C84C), Srgb(0xFFF4C4), Srgb(0xFFE27A)));
  out.push_back(Deer("Reindeer", Srgb(0x8C7B6B), Srgb(0xF2EEE6), Srgb(0xD9CBB0), 1.35f, 4));
  out.push_back(Deer("GoldenGazelle", Srgb(0xE0A85A), Srgb(0xFFF1D6), Srgb(0x4A3524), 0.55f, 1));
  out.push_back(Elk());
  out.push_back(Zebra());
  out.push_back(Giraffe());
}

}  // namespace engine::models
