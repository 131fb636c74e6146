/*
 * Describes five small or low-slung mammals as settings for the shared quadruped builder and
 * appends them to the caller's list. Each function fills a QuadrupedLook, passes it to
 * BuildQuadruped, adds any extra features through the returned frame and finishes the model.
 * Otter, seal and walrus all start from Swimmer, which scales one body by a size factor. Settings
 * left alone keep the defaults of QuadrupedLook.
 */
#include "render/models/ModelFamilies.hpp"
#include "render/models/Palette.hpp"
#include "render/models/Quadruped.hpp"

namespace engine::models {
namespace {

Model RedPanda() {
  ModelAssembler m("RedPanda", Rig::Quadruped);
  const glm::vec4 rust = Srgb(0xD0562B);
  const glm::vec4 cream = Srgb(0xFBF0DC);
  const glm::vec4 dark = Srgb(0x3D2420);
  QuadrupedLook l;
  l.bodyLength = 0.62f;
  l.bodyWidth = 0.3f;
  l.bodyHeight = 0.28f;
  l.bodyY = 0.32f;
  l.legRadius = 0.045f;
  l.legInset = 0.14f;
  l.neckLength = 0.08f;
  l.neckRadius = 0.1f;
  l.neckTilt = 55.0f;
  l.headSize = {0.3f, 0.25f, 0.26f};
  l.snoutLength = 0.06f;
  l.snoutSize = {0.12f, 0.08f};
  l.eyesForward = 0.8f;
  l.ears = EarShape::Pointy;
  l.earSize = 0.1f;
  l.earColor = cream;
  l.earInner = dark;
  l.coat = rust;
  l.belly = dark;
  // This colours only the lower legs; the thighs are drawn in the coat colour.
  l.legs = dark;
  l.footColor = dark;
  l.muzzle = cream;
  // Seven bands with the light rings at indices 2 and 4. Setting bands also means that the tail
  // shape, left at its default, is ignored.
  l.tailBands = Stripes(7, rust, Srgb(0xF2B27A), 2);
  l.tailLength = 0.5f;
  l.tailRadius = 0.075f;
  l.tailDroop = 25.0f;
  const QuadrupedFrame f = BuildQuadruped(m, l);
  for (float s : {1.0f, -1.0f}) {
    // The patches need the finished frame to find the surface, and the part name must match the
    // one BuildQuadruped used. This pair sits high on the face, the next one lower and further
    // out.
    AddFacePatch(m.Part("head"), f, {0.35f * s, 0.55f, 0.75f}, {0.05f, 0.03f}, 0.0f, cream);
    AddFacePatch(m.Part("head"), f, {0.75f * s, -0.2f, 0.6f}, {0.06f, 0.05f}, 0.0f, cream);
  }
  return m.Finish();
}

Model Sloth() {
  ModelAssembler m("Sloth", Rig::Quadruped);
  const glm::vec4 fur = Srgb(0xA08467);
  const glm::vec4 face = Srgb(0xEBDDBF);
  QuadrupedLook l;
  l.bodyLength = 0.62f;
  l.bodyWidth = 0.44f;
  l.bodyHeight = 0.42f;
  l.bodyY = 0.42f;
  l.chest = 1.0f;
  l.rump = 1.0f;
  l.legRadius = 0.055f;
  l.legInset = 0.1f;
  l.legSpread = 0.8f;
  l.neckLength = 0.08f;
  l.neckRadius = 0.13f;
  l.neckTilt = 50.0f;
  l.headSize = {0.3f, 0.27f, 0.25f};
  l.headColor = face;
  // Zero removes the snout box, so the nose becomes a small ball directly on the face and the
  // muzzle colour goes unused.
  l.snoutLength = 0.0f;
  l.eyeSize = 0.028f;
  l.ears = EarShape::None;
  l.tail = TailShape::Stub;
  l.tailRadius = 0.06f;
  l.coat = fur;
  l.belly = Srgb(0x8A6F55);
  l.legs = fur;
  l.footColor = Srgb(0xF1E6CF);  // the long pale claws
  const QuadrupedFrame f = BuildQuadruped(m, l);
  // The dark mask sloping down from each eye is the sloth's smile.
  for (float s : {1.0f, -1.0f}) {
    // The tilt changes sign with s so that both patches slope down towards the outside.
    AddFacePatch(m.Part("head"), f, {0.62f * s, 0.22f, 0.66f}, {0.075f, 0.035f}, -20.0f * s, Srgb(0x4B3A2E));
  }
  // A paler mound over the back: its top is 0.28 above the body centre, while the barrel's half
  // height is 0.21.
  m.Part("body").Sphere(At(f.bodyCentre + glm::vec3(0.0f, 0.1f, 0.0f)) * Scale(0.23f, 0.18f, 0.3f), 1.0f, 1,
                        Srgb(0xB0967A), 0.15f, 6);
  m.SetStrideHz(0.35f);
  return m.Finish();
}

// Callers fill this by position, so the order of the fields matters. The belly colour is also used
// for the muzzle, and the feet colour for the inner ears.
struct OtterColours {
  glm::vec4 coat, belly, legs, feet;
};

// The long low frame of the otter; seals and walruses are heavier versions of it with stubby
// flippers and no ears.
QuadrupedLook Swimmer(float size, const OtterColours& c, bool ears) {
  QuadrupedLook l;
  l.bodyLength = 0.8f * size;
  l.bodyWidth = 0.26f * size;
  l.bodyHeight = 0.24f * size;
  l.bodyY = 0.2f * size;
  l.chest = 1.0f;
  l.rump = 0.95f;
  l.legRadius = 0.035f * size;
  l.legInset = 0.14f;
  l.neckLength = 0.08f * size;
  l.neckRadius = 0.09f * size;
  l.neckTilt = 55.0f;
  l.headSize = glm::vec3(0.2f, 0.17f, 0.2f) * size;
  l.snoutLength = 0.06f * size;
  l.snoutSize = glm::vec2(0.13f, 0.08f) * size;
  l.ears = ears ? EarShape::Round : EarShape::None;
  l.earSize = 0.05f * size;
  l.earInner = c.feet;
  l.tail = TailShape::Thin;
  l.tailLength = 0.42f * size;
  l.tailRadius = 0.065f * size;
  l.tailDroop = 10.0f;
  l.coat = c.coat;
  l.belly = c.belly;
  l.legs = c.legs;
  l.footColor = c.feet;
  l.muzzle = c.belly;
  return l;
}

Model Otter() {
  ModelAssembler m("Otter", Rig::Quadruped);
  BuildQuadruped(m, Swimmer(1.0f, {Srgb(0x7D5438), Srgb(0xDCC29E), Srgb(0x6A452D), Srgb(0x4E3222)}, true));
  return m.Finish();
}

Model Seal() {
  ModelAssembler m("Seal", Rig::Quadruped);
  QuadrupedLook l = Swimmer(1.5f, {Srgb(0x8E98A6), Srgb(0xC9D0DA), Srgb(0x7A8492), Srgb(0x5E6774)}, false);
  // Overrides come after Swimmer and are plain metres, not scaled by size: the legs drop from
  // 0.0525 to 0.03 and the tail from 0.63 to 0.25.
  l.legRadius = 0.03f;
  l.tailLength = 0.25f;
  BuildQuadruped(m, l);
  return m.Finish();
}

Model Walrus() {
  ModelAssembler m("Walrus", Rig::Quadruped);
  QuadrupedLook l = Swimmer(2.0f, {Srgb(0xA9785A), Srgb(0xC89B7C), Srgb(0x8E6248), Srgb(0x6E4A36)}, false);
  l.tailLength = 0.2f;
  const QuadrupedFrame f = BuildQuadruped(m, l);
  // Two long tusks hanging from the muzzle are all a walrus needs to read as one.
  MeshBuilder head = m.Part("head");
  for (float s : {-1.0f, 1.0f}) {
    // The root lies inside the snout box, which hides the tusk's upper end. Root and tip are
    // head-frame points, so they are drawn through f.head and would follow a change of head pitch.
    const glm::vec3 root = f.OnHead({0.35f * s, -0.55f, 0.9f});
    head.Strut(f.head, root, root + glm::vec3(0.0f, -0.22f, 0.05f), 0.03f, 0.012f, 6, Srgb(0xF6EFD9));
  }
  return m.Finish();
}

}  // namespace

void AddSmallMammals(std::vector<Model>& out) {
  out.push_back(RedPanda());
  out.push_back(Sloth());
  out.push_back(Otter());
  out.push_back(Seal());
  out.push_back(Walrus());
}

}  // namespace engine::models
