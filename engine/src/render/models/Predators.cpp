/*
 * Builds the wolf, foxes and big cats on the shared quadruped body. Canine and BigCat fill in a
 * QuadrupedLook, a species adjusts it, and BuildQuadruped draws it and returns a frame of
 * reference points. Extras such as ruffs, gems, manes and forehead stripes are then placed from
 * that frame, so they follow changes to the proportions. Adjustments to a look have to come before
 * BuildQuadruped, and extras after it.
 */
#include <cmath>

#include "render/models/ModelFamilies.hpp"
#include "render/models/Palette.hpp"
#include "render/models/Quadruped.hpp"

namespace engine::models {
namespace {

// Only lengths are multiplied by size; chest and rump are ratios and the tilts are angles, so they
// hold at any size. At 0.62, the value foxes use, bodyY becomes about 0.38.
QuadrupedLook Canine(float size, glm::vec4 coat, glm::vec4 light, glm::vec4 socks) {
  QuadrupedLook l;
  l.bodyLength = 1.0f * size;
  l.bodyWidth = 0.34f * size;
  l.bodyHeight = 0.38f * size;
  l.bodyY = 0.62f * size;
  l.chest = 1.08f;
  l.rump = 0.85f;
  l.legRadius = 0.05f * size;
  l.neckLength = 0.16f * size;
  l.neckRadius = 0.12f * size;
  l.neckTilt = 50.0f;
  l.headSize = glm::vec3(0.28f, 0.26f, 0.3f) * size;
  l.snoutLength = 0.17f * size;
  l.snoutSize = glm::vec2(0.12f, 0.1f) * size;
  l.ears = EarShape::Pointy;
  l.earSize = 0.13f * size;
  l.tail = TailShape::Bushy;
  l.tailLength = 0.48f * size;
  l.tailRadius = 0.085f * size;
  l.tailDroop = 35.0f;
  l.coat = coat;
  l.belly = light;
  l.muzzle = light;
  l.legs = socks;
  l.footColor = socks;
  l.tailTip = light;
  return l;
}

Model Wolf() {
  ModelAssembler m("Wolf", Rig::Quadruped);
  QuadrupedLook l = Canine(1.0f, Srgb(0x8E9AAB), Srgb(0xE3E7EC), Srgb(0x7A8597));
  l.earInner = Srgb(0xD9DEE5);
  const QuadrupedFrame f = BuildQuadruped(m, l);
  // A shaggy ruff over the shoulders reads "wolf" rather than "dog" from the top-down camera.
  m.Part("body").Sphere(At(0.0f, f.bodyCentre.y + 0.1f, f.frontLegZ + 0.05f) * Scale(0.22f, 0.2f, 0.2f),
                        1.0f, 1, Srgb(0x75808F), 0.12f, 3);
  return m.Finish();
}

// Foxes are small, orange and black-socked; the rare crystal one adds a ridge of gems.
Model Fox(const char* name, glm::vec4 coat, glm::vec4 light, glm::vec4 socks, bool crystals) {
  ModelAssembler m(name, Rig::Quadruped);
  QuadrupedLook l = Canine(0.62f, coat, light, socks);
  // These replace scaled values with absolute ones, so changing the 0.62 won't affect them. They
  // give a fox a longer body and bigger ears for its size: 0.12 where scaling would give about
  // 0.08.
  l.bodyLength = 0.72f;
  l.headSize = {0.2f, 0.18f, 0.2f};
  l.earSize = 0.12f;
  l.tailLength = 0.5f;
  l.tailRadius = 0.085f;
  l.tailDroop = 20.0f;
  l.earInner = socks;
  const QuadrupedFrame f = BuildQuadruped(m, l);
  if (crystals) {
    MeshBuilder body = m.Part("body");
    const glm::vec4 gem[] = {Srgb(0xC9A8FF), Srgb(0x8FE9FF), Srgb(0xF9B8F0)};
    for (int i = 0; i < 3; ++i) {
      // Places the three gems at 0.35, 0 and -0.35 of the body's half length, front to back, while
      // their heights fall from 0.16 to 0.13 to 0.10.
      const float z = f.bodyCentre.z + f.bodyHalf.z * (0.35f - 0.35f * static_cast<float>(i));
      const glm::vec3 top = f.OnBody(z, {0.0f, 1.0f});
      // The cone is centred on the back's surface, so its lower half is sunk in and leaves no gap.
      // The turn leans the gems toward the tail.
      body.Cone(At(top) * RotX(-15.0f) * Scale(1.0f, 1.0f, 0.7f), 0.045f, 0.16f - 0.03f * static_cast<float>(i),
                4, gem[i]);
    }
    // Head points are relative to the head, so f.head has to come first in the product to carry
    // the gem to the head's place and tilt.
    m.Part("head").Cone(f.head * At(f.OnHead({0.0f, 1.0f, 0.3f})) * RotX(20.0f), 0.03f, 0.1f, 4, gem[1]);
  }
  return m.Finish();
}

// Filled by position with four colours of one type, so the order matters. The stripe colour is
// also the tail tip, which is why cats without stripes still set it.
struct CatColours {
  glm::vec4 coat, belly, stripe, eye;
  bool stripes = false;
};

// Lions, tigers and panthers share one muscular frame and differ in coat and head dressing.
QuadrupedLook BigCat(const CatColours& c) {
  QuadrupedLook l;
  l.bodyLength = 1.45f;
  l.bodyWidth = 0.46f;
  l.bodyHeight = 0.48f;
  l.bodyY = 0.78f;
  l.chest = 1.06f;
  l.rump = 0.92f;
  l.legRadius = 0.075f;
  l.neckLength = 0.14f;
  l.neckRadius = 0.16f;
  l.neckTilt = 60.0f;
  l.headSize = {0.38f, 0.34f, 0.36f};
  l.snoutLength = 0.1f;
  l.snoutSize = {0.2f, 0.13f};
  l.eyesForward = 0.75f;
  l.pupils = true;
  l.eye = c.eye;
  l.ears = EarShape::Round;
  l.earSize = 0.12f;
  l.tail = TailShape::Curved;
  l.tailLength = 0.8f;
  l.tailRadius = 0.04f;
  l.tailDroop = 55.0f;
  l.coat = c.coat;
  l.belly = c.belly;
  l.muzzle = c.belly;
  l.legs = c.coat;
  l.footColor = c.belly;
  l.tailTip = c.stripe;
  l.earInner = c.belly;
  // Unstriped cats skip this and leave the band lists as QuadrupedLook sets them.
  if (c.stripes) {
    l.bodyBands = Stripes(13, c.coat, c.stripe, 2);
    l.tailBands = Stripes(7, c.coat, c.stripe, 2);
    // Overrides the last band whatever the pattern gave it, so that the tail ends dark; the list
    // must not be empty here.
    l.tailBands.back() = c.stripe;
    l.legBands = {c.coat, c.stripe, c.coat, c.coat};
  }
  return l;
}

void AddForeheadStripes(MeshBuilder head, const QuadrupedFrame& f, glm::vec4 stripe) {
  // Three marks side by side: the middle one is 0.11 long and the outer two 0.08, turned 12
  // degrees in opposite directions.
  for (float s : {-1.0f, 0.0f, 1.0f}) {
    const glm::vec3 p = f.OnHead({0.3f * s, 0.8f, 0.55f});
    head.Box(f.head * At(p) * RotX(-35.0f) * RotZ(12.0f * s), {0.03f, 0.02f, 0.11f - 0.03f * std::abs(s)}, stripe,
             0.0f);
  }
}

Model Tiger(const char* name, const CatColours& c) {
  ModelAssembler m(name, Rig::Quadruped);
  const QuadrupedFrame f = BuildQuadruped(m, BigCat(c));
  AddForeheadStripes(m.Part("head"), f, c.stripe);
  return m.Finish();
}

Model Lion() {
  ModelAssembler m("Lion", Rig::Quadruped);
  const CatColours c{Srgb(0xE8B45E), Srgb(0xF6DDA6), Srgb(0x8A4B22), Srgb(0xC98A2E)};
  QuadrupedLook l = BigCat(c);
  // Replaces BigCat's plain curved tail and its measurements together, as they belong to one
  // shape.
  l.tail = TailShape::Tufted;
  l.tailLength = 0.75f;
  l.tailRadius = 0.035f;
  l.tailDroop = 50.0f;
  const QuadrupedFrame f = BuildQuadruped(m, l);
  // The mane rings the face and spills down the neck; jitter keeps it shaggy.
  const glm::vec3 h = f.headHalf;
  const glm::vec4 mane = Srgb(0xB5602A);
  // Sizes are multiples of the head's half extents. The mane is 1.5 times as wide and 1.45 times
  // as tall, but set back by 0.35 it reaches only 0.85 - 0.35 = 0.5 of the way forward, so the
  // face stays clear.
  m.Part("head").Sphere(f.head * At(0.0f, 0.02f, -0.35f * h.z) * Scale(1.5f * h.x, 1.45f * h.y, 0.85f * h.z),
                        1.0f, 1, mane, 0.12f, 11);
  // Drawn into the body, so this part of the mane stays on the neck when the head turns.
  m.Part("body").Sphere(At(f.neckTop + glm::vec3(0.0f, -0.12f, -0.08f)) * Scale(0.26f, 0.3f, 0.24f), 1.0f, 1,
                        mane, 0.1f, 5);
  return m.Finish();
}

Model BlackPanther() {
  ModelAssembler m("BlackPanther", Rig::Quadruped);
  const CatColours c{Srgb(0x2D2B36), Srgb(0x3C3A47), Srgb(0x1E1D25), Srgb(0xF2D045)};
  QuadrupedLook l = BigCat(c);
  // A lower, slimmer build than the other cats, with a longer tail. The returned frame is dropped
  // below because no extras are attached.
  l.bodyLength = 1.35f;
  l.bodyHeight = 0.42f;
  l.bodyY = 0.7f;
  l.legRadius = 0.065f;
  l.headSize = {0.33f, 0.3f, 0.32f};
  l.earInner = Srgb(0x5A5566);
  l.tailLength = 0.9f;
  l.nose = Srgb(0x4A4552);
  BuildQuadruped(m, l);
  return m.Finish();
}

}  // namespace

void AddPredators(std::vector<Model>& out) {
  out.push_back(Wolf());
  out.push_back(Fox("Fox", Srgb(0xF27B2C), Srgb(0xFAF1E6), Srgb(0x3A2A26), false));
  out.push_back(Fox("CrystalFox", Srgb(0x9FDFF7), Srgb(0xF0FBFF), Srgb(0x7E8FE6), true));
  out.push_back(Fox("ArcticFox", Srgb(0xF3F5F8), Srgb(0xFFFFFF), Srgb(0xC9D2DE), false));
  out.push_back(Lion());
  out.push_back(Tiger("Tiger", {Srgb(0xF28A2C), Srgb(0xFBF1E2), Srgb(0x2B2422), Srgb(0xE9B949), true}));
  out.push_back(Tiger("WhiteTiger", {Srgb(0xF4F2EC), Srgb(0xFFFFFF), Srgb(0x3A3744), Srgb(0x5FA8E8), true}));
  out.push_back(Tiger("GoldenTiger", {Srgb(0xF7C948), Srgb(0xFFF3C2), Srgb(0xB8731C), Srgb(0x6FD36A), true}));
  // Pale grey with smoky stripes: the snow leopard of the polar park's collection.
  out.push_back(Tiger("SnowLeopard", {Srgb(0xD9DCE0), Srgb(0xF7F8FA), Srgb(0x6B6F7A), Srgb(0x8FD0E8), true}));
  out.push_back(BlackPanther());
}

}  // namespace engine::models
