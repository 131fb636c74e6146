#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "render/models/ModelAssembler.hpp"
#include "render/models/Palette.hpp"

namespace engine::models {

enum class HeadShape { Round, Long };  // a cat's or bear's face; a horse's or deer's muzzle
enum class EarShape { None, Pointy, Round, Floppy, Long };
enum class TailShape { None, Thin, Tufted, Bushy, Stub, Curved };
enum class FootShape { Paw, Hoof };

// The shared four-legged body plan: a rounded barrel along Z, a neck rising at the front, a head,
// four straight legs and a tail. Species differ in these numbers and colours and then add their
// own features (manes, horns, antlers, trunks, spots) on top. Lengths are metres.
struct QuadrupedLook {
  float bodyLength = 1.0f;
  float bodyWidth = 0.4f;
  float bodyHeight = 0.4f;
  float bodyY = 0.6f;  // height of the body's centre line
  float chest = 1.0f;  // girth at the shoulders relative to the body's size
  float rump = 0.9f;
  float legRadius = 0.05f;
  float legInset = 0.2f;   // legs sit this fraction of the body length in from each end
  float legSpread = 0.6f;  // and this fraction of the half width out from the middle
  FootShape feet = FootShape::Paw;
  float neckLength = 0.15f;
  float neckRadius = 0.1f;
  float neckTilt = 45.0f;  // degrees forward from upright
  bool neckPart = false;   // a separate "neck" part that can bob (long necks)
  HeadShape head = HeadShape::Round;
  glm::vec3 headSize{0.3f, 0.28f, 0.3f};
  float headPitch = 0.0f;  // degrees, nose down
  float snoutLength = 0.12f;
  glm::vec2 snoutSize{0.14f, 0.1f};  // width, height
  float eyeSize = 0.0f;               // radius; 0 picks one from the head size
  float eyesForward = 0.6f;           // 0 on the sides of the head, 1 on the face
  bool pupils = false;                // a coloured iris with a dark pupil instead of a dark eye
  EarShape ears = EarShape::Pointy;
  float earSize = 0.1f;
  TailShape tail = TailShape::Thin;
  float tailLength = 0.3f;
  float tailRadius = 0.03f;
  float tailDroop = 45.0f;  // degrees below horizontal, negative points it up

  glm::vec4 coat = palette::Stone();
  glm::vec4 belly = palette::Stone();
  glm::vec4 neck = glm::vec4(-1.0f);      // negative: same as the coat
  glm::vec4 headColor = glm::vec4(-1.0f);  // negative: same as the coat
  glm::vec4 legs = palette::Stone();
  glm::vec4 footColor = palette::StoneDark();
  glm::vec4 muzzle = palette::Stone();
  glm::vec4 nose = palette::Nose();
  glm::vec4 eye = palette::Eye();
  glm::vec4 earInner = palette::Pink();
  glm::vec4 earColor = glm::vec4(-1.0f);  // negative: same as the head
  glm::vec4 tailTip = palette::StoneDark();
  std::vector<glm::vec4> bodyBands;  // stripes from rump to chest; empty for a plain coat
  std::vector<glm::vec4> neckBands;  // from the shoulders up
  std::vector<glm::vec4> legBands;   // down the lower legs
  std::vector<glm::vec4> tailBands;  // from the root out
};

// Where the plan put things, for the species' own features.
struct QuadrupedFrame {
  glm::mat4 head{1.0f};  // origin at the head's centre, +Z out of the face, unscaled
  glm::vec3 headHalf{0.0f};
  HeadShape headShape = HeadShape::Round;
  glm::vec3 bodyCentre{0.0f};
  glm::vec3 bodyHalf{0.0f};  // half width, half height, half length
  glm::vec3 neckBase{0.0f};
  glm::vec3 neckTop{0.0f};
  glm::vec3 snoutFront{0.0f};  // head frame
  glm::vec3 tailRoot{0.0f};
  float hipY = 0.0f;
  float frontLegZ = 0.0f;
  float hindLegZ = 0.0f;
  float legX = 0.0f;

  // Head-frame point on the head's surface in the direction `dir` (need not be unit).
  glm::vec3 OnHead(glm::vec3 dir) const;
  // Model-space point on the body's surface in the direction `dir` from its centre line at z.
  glm::vec3 OnBody(float z, glm::vec2 dirXY) const;
};

// Adds parts "body", optionally "neck", "head", "tail" and "leg_fl/fr/rl/rr".
QuadrupedFrame BuildQuadruped(ModelAssembler& model, const QuadrupedLook& look);

// Shared small features.
void AddEye(MeshBuilder& mesh, const glm::mat4& frame, glm::vec3 centre, glm::vec3 outward,
            float radius, glm::vec4 color, bool pupil);
// A chain of struts through `points` with a ball at each joint, tapering from r0 to r1.
void AddChain(MeshBuilder& mesh, const glm::mat4& frame, const std::vector<glm::vec3>& points,
              float r0, float r1, int segments, const std::vector<glm::vec4>& colors);
// `count` bands of `base` with every `every`-th one in `stripe`, for coats and ringed tails; the
// first and last bands stay `base` so stripes never cap the ends.
std::vector<glm::vec4> Stripes(int count, glm::vec4 base, glm::vec4 stripe, int every = 2);
// A flattened disc lying on the head's surface in direction `dir` (head frame): face markings.
// `size` is its half width and height, `tilt` turns it in degrees about its own normal.
void AddFacePatch(MeshBuilder head, const QuadrupedFrame& f, glm::vec3 dir, glm::vec2 size, float tilt,
                  glm::vec4 color);
// Flattened spots scattered over the upper body (a giraffe's patches, a fawn's dots). The same
// `seed` scatters them the same way.
void AddBodySpots(MeshBuilder body, const QuadrupedFrame& f, int count, float radius, glm::vec4 color,
                  unsigned seed);

}  // namespace engine::models
