/*
 * Builds a four-legged animal's mesh parts from a table of proportions and colours. BuildQuadruped
 * first derives the anchor points into a QuadrupedFrame, then passes that frame to the helpers
 * that draw body, neck, head, tail and legs. AddHead also writes snoutFront back into the frame,
 * so that field is meaningful only after the head is drawn. The returned frame lets species code
 * place its own features through OnHead and OnBody, as AddFacePatch and AddBodySpots do.
 */
#include "render/models/Quadruped.hpp"

#include <algorithm>
#include <cmath>

#include "core/Angles.hpp"

namespace engine::models {
namespace {

constexpr float kSquareness = 2.6f;  // >2 gives the body a fuller, boxier barrel than an ellipsoid

// A negative red channel marks a colour as unset; the other channels are not looked at.
glm::vec4 Or(glm::vec4 color, glm::vec4 fallback) { return color.r < 0.0f ? fallback : color; }

float Fract01(float x) { return x - std::floor(x); }

// Girth along the body, t from -1 (rump) to 1 (chest), as a fraction of the half size.
float BodyProfile(const QuadrupedLook& look, float t) {
  // A superellipse: 1 at the middle, about 0.93 at t = 0.5 and 0 at both ends. The max keeps
  // rounding near the ends from handing pow a negative base, which would give NaN.
  const float end = std::pow(std::max(0.0f, 1.0f - std::pow(std::abs(t), kSquareness)), 1.0f / kSquareness);
  return (look.rump + (look.chest - look.rump) * 0.5f * (t + 1.0f)) * end;
}

// Unit vector pointing backwards along -Z and tipped down: 0 degrees gives straight back, 90
// straight down, and negative angles rise.
glm::vec3 Droop(float degrees) {
  const float a = glm::radians(degrees);
  return {0.0f, -std::sin(a), -std::cos(a)};
}

void AddBody(MeshBuilder& body, const QuadrupedLook& look, const QuadrupedFrame& f) {
  // Sample the profile densely near the rounded ends, and exactly on every stripe edge.
  std::vector<glm::vec4> bands = look.bodyBands;
  if (bands.empty()) bands.push_back(look.coat);
  const int n = static_cast<int>(bands.size());
  std::vector<float> ts;
  for (int k = 0; k <= 12; ++k) ts.push_back(-std::cos(kPi * static_cast<float>(k) / 12.0f));
  // Inner stripe edges only, since the cosine samples already hold both ends. Three bands add -1/3
  // and 1/3.
  for (int b = 1; b < n; ++b) ts.push_back(-1.0f + 2.0f * static_cast<float>(b) / static_cast<float>(n));
  std::sort(ts.begin(), ts.end());
  // An edge can coincide with a cosine sample, as -0.5 does with four bands, and would give a ring
  // of no length. Sorting first matters because unique compares neighbours only.
  ts.erase(std::unique(ts.begin(), ts.end(), [](float a, float b) { return std::abs(a - b) < 1e-3f; }),
           ts.end());

  // The lathe's axis is turned from Y to Z. Lengths are already in the profile, so Y keeps scale
  // 1, while X and Z stretch the unit girth to half the body's width and height.
  const glm::mat4 frame = At(f.bodyCentre) * RotX(90.0f) * Scale(f.bodyHalf.x, 1.0f, f.bodyHalf.y);
  for (int b = 0; b < n; ++b) {
    const float t0 = -1.0f + 2.0f * static_cast<float>(b) / static_cast<float>(n);
    const float t1 = -1.0f + 2.0f * static_cast<float>(b + 1) / static_cast<float>(n);
    std::vector<glm::vec2> profile;
    for (float t : ts) {
      // The tolerance lets the two bands beside an edge both include its sample despite rounding,
      // so they meet without a gap.
      if (t >= t0 - 1e-4f && t <= t1 + 1e-4f) profile.emplace_back(BodyProfile(look, t), t * f.bodyHalf.z);
    }
    if (profile.size() >= 2) body.Lathe(frame, profile, 8, bands[static_cast<std::size_t>(b)]);
  }
  // The belly ellipsoid reaches 0.45 + 0.6 = 1.05 half heights below the centre, so it shows just
  // beneath a barrel of girth 1 while its sides stay inside.
  if (look.belly != look.coat) {
    const glm::vec3 c = f.bodyCentre;
    body.Sphere(At(c.x, c.y - 0.45f * f.bodyHalf.y, c.z + 0.1f * f.bodyHalf.z) *
                    Scale(0.72f * f.bodyHalf.x, 0.6f * f.bodyHalf.y, 0.72f * f.bodyHalf.z),
                1.0f, 1, look.belly);
  }
}

void AddNeck(MeshBuilder& mesh, const QuadrupedLook& look, const QuadrupedFrame& f) {
  std::vector<glm::vec4> bands = look.neckBands;
  if (bands.empty()) bands.push_back(Or(look.neck, look.coat));
  const auto n = static_cast<float>(bands.size());
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const float u0 = static_cast<float>(i) / n;
    const float u1 = static_cast<float>(i + 1) / n;
    // The radius shrinks evenly to 80% at the top, whatever the number of bands; with two bands
    // they meet at 90%. The ball added afterwards has that same 80% radius and closes the open
    // end.
    mesh.Strut(glm::mat4(1.0f), glm::mix(f.neckBase, f.neckTop, u0), glm::mix(f.neckBase, f.neckTop, u1),
               look.neckRadius * (1.0f - 0.2f * u0), look.neckRadius * (1.0f - 0.2f * u1), 8, bands[i]);
  }
  mesh.Sphere(At(f.neckTop), 0.8f * look.neckRadius, 1, bands.back());
}

void AddEars(MeshBuilder& head, const QuadrupedLook& look, const QuadrupedFrame& f) {
  const float es = look.earSize;
  const glm::vec4 outer = Or(look.earColor, Or(look.headColor, look.coat));
  // The sign of s mirrors both the position and the tilt, so the two ears lean away from each
  // other.
  for (float s : {1.0f, -1.0f}) {
    switch (look.ears) {
      case EarShape::None: break;
      case EarShape::Pointy: {
        const glm::mat4 e = f.head * At(f.OnHead({s * 0.55f, 0.8f, -0.1f})) * RotZ(-15.0f * s) * RotX(-8.0f);
        head.Cone(e * At(0, 0.4f * es, 0) * Scale(1, 1, 0.5f), 0.45f * es, es, 4, outer);
        head.Cone(e * At(0, 0.38f * es, 0.1f * es) * Scale(1, 1, 0.4f), 0.28f * es, 0.75f * es, 4,
                  look.earInner);
        break;
      }
      case EarShape::Round: {
        const glm::mat4 e = f.head * At(f.OnHead({s * 0.6f, 0.75f, -0.15f})) * RotZ(-20.0f * s);
        head.Cylinder(e * At(0, 0.25f * es, 0) * RotX(90.0f), 0.5f * es, 0.5f * es, 0.3f * es, 8, outer);
        head.Cylinder(e * At(0, 0.25f * es, 0.12f * es) * RotX(90.0f), 0.3f * es, 0.3f * es, 0.12f * es,
                      8, look.earInner);
        break;
      }
      case EarShape::Floppy: {
        // The tilt has the opposite sign to the upright ears because this ear hangs below its
        // root, and so its tip still swings outwards.
        const glm::mat4 e = f.head * At(f.OnHead({s * 0.75f, 0.6f, -0.05f})) * RotZ(20.0f * s);
        head.Box(e * At(0, -0.45f * es, 0), {0.28f * es, es, 0.65f * es}, outer, 0.1f * es);
        break;
      }
      case EarShape::Long: {
        const glm::mat4 e = f.head * At(f.OnHead({s * 0.5f, 0.8f, -0.25f})) * RotZ(-30.0f * s) * RotX(-10.0f);
        head.Sphere(e * At(0, 0.5f * es, 0) * Scale(0.28f * es, 0.55f * es, 0.14f * es), 1.0f, 1, outer);
        head.Sphere(e * At(0, 0.5f * es, 0.07f * es) * Scale(0.17f * es, 0.4f * es, 0.09f * es), 1.0f, 0,
                    look.earInner);
        break;
      }
    }
  }
}

void AddHead(MeshBuilder& head, const QuadrupedLook& look, QuadrupedFrame& f) {
  const glm::vec3 h = f.headHalf;
  const glm::vec4 skin = Or(look.headColor, look.coat);
  if (look.head == HeadShape::Round) {
    head.Sphere(f.head * Scale(h.x, h.y, h.z), 1.0f, 1, skin);
  } else {
    head.Box(f.head, 2.0f * h, skin, 0.45f * std::min({h.x, h.y, h.z}));
  }
  if (look.snoutLength > 0.0f) {
    // The snout starts inside the head so no seam shows. With a half depth of 0.15 and a snout
    // length of 0.12 it runs from 0.03 to 0.255, which is 0.105 past the face.
    const float back = 0.2f * h.z;
    const float front = 0.9f * h.z + look.snoutLength;
    const float y = -0.44f * h.y;
    const glm::vec3 size(look.snoutSize.x, look.snoutSize.y, front - back);
    head.Box(f.head * At(0, y, 0.5f * (front + back)), size, look.muzzle,
             0.35f * std::min(size.x, size.y) * 0.5f);
    const float depth = std::max(0.03f, 0.3f * look.snoutLength);
    // The nose is centred 0.35 of its depth behind the snout's front, so 0.15 of the depth sticks
    // out.
    head.Box(f.head * At(0, y + 0.28f * size.y, front - 0.35f * depth),
             {0.42f * size.x, 0.34f * size.y, depth}, look.nose, 0.2f * std::min(size.x, size.y) * 0.3f);
    f.snoutFront = {0.0f, y, front};
  } else {
    const glm::vec3 tip = f.OnHead({0.0f, -0.15f, 1.0f});
    head.Sphere(f.head * At(tip), 0.08f * std::min(h.x, h.y) * 2.0f, 1, look.nose);
    f.snoutFront = tip;
  }
  const float eyeR = look.eyeSize > 0.0f ? look.eyeSize : 0.2f * std::min(h.x, h.y);
  for (float s : {1.0f, -1.0f}) {
    const float fwd = look.eyesForward;
    // At eyesForward 0 the direction is mostly sideways, (0.95, 0.32, 0.3); at 1 it is mostly
    // forward, (0.5, 0.32, 0.85).
    const glm::vec3 dir(s * (0.95f - 0.45f * fwd), 0.32f, 0.3f + 0.55f * fwd);
    const glm::vec3 p = f.OnHead(dir);
    // Dividing by the squared half sizes gives the normal of an ellipsoid, which is exact for a
    // round head and an approximation for a boxy one. The eye is then sunk by 0.35 of its radius
    // along it.
    const glm::vec3 outward = glm::normalize(p / (h * h));
    AddEye(head, f.head, p - 0.35f * eyeR * outward, outward, eyeR, look.eye, look.pupils);
  }
  AddEars(head, look, f);
}

void AddTail(MeshBuilder& tail, const QuadrupedLook& look, const QuadrupedFrame& f) {
  const glm::vec3 root = f.tailRoot;
  const float len = look.tailLength;
  const float r = look.tailRadius;
  const glm::vec3 dir = Droop(look.tailDroop);
  // Bands take precedence over the tail shape, so a banded tail is drawn even when the shape is
  // None.
  if (!look.tailBands.empty()) {
    std::vector<glm::vec3> points;
    const auto n = static_cast<float>(look.tailBands.size());
    for (std::size_t k = 0; k <= look.tailBands.size(); ++k) {
      const float u = static_cast<float>(k) / n;
      // The squared term bends the tail upwards, hardly at the root and by 12% of its length at
      // the tip.
      points.push_back(root + dir * len * u + glm::vec3(0.0f, 0.12f * len * u * u, 0.0f));
    }
    AddChain(tail, glm::mat4(1.0f), points, r, 0.75f * r, 8, look.tailBands);
    tail.Sphere(At(points.back()), 0.75f * r, 1, look.tailBands.back());
    return;
  }
  switch (look.tail) {
    case TailShape::None: break;
    case TailShape::Thin:
    case TailShape::Tufted:
      tail.Strut(glm::mat4(1.0f), root, root + dir * len, r, 0.6f * r, 6, look.coat);
      if (look.tail == TailShape::Tufted) {
        tail.Sphere(At(root + dir * len) * RotX(-look.tailDroop) * Scale(1.0f, 1.0f, 1.7f), 2.0f * r, 1,
                    look.tailTip);
      }
      break;
    case TailShape::Bushy:
      // Turning by the negative droop lays the ellipsoid's long Z axis along the tail. The coat
      // ends at 1.05 of the length and the tip at 1.08, so the tip colour shows beyond it.
      tail.Sphere(At(root + dir * len * 0.5f) * RotX(-look.tailDroop) * Scale(r, 0.95f * r, 0.55f * len),
                  1.0f, 1, look.coat);
      tail.Sphere(At(root + dir * len * 0.9f) * RotX(-look.tailDroop) * Scale(0.7f * r, 0.7f * r, 0.18f * len),
                  1.0f, 1, look.tailTip);
      break;
    case TailShape::Stub: tail.Sphere(At(root), r, 1, look.coat); break;
    case TailShape::Curved: {
      // The three pieces add up to the full length. A droop of 45 gives slopes of 60 and then 30
      // degrees down, and the last piece rises 25 degrees whatever the droop.
      const glm::vec3 p1 = root + 0.35f * len * Droop(look.tailDroop + 15.0f);
      const glm::vec3 p2 = p1 + 0.35f * len * Droop(look.tailDroop - 15.0f);
      const glm::vec3 p3 = p2 + 0.3f * len * Droop(-25.0f);
      AddChain(tail, glm::mat4(1.0f), {root, p1, p2, p3}, r, 0.8f * r, 6, {look.coat, look.coat, look.tailTip});
      tail.Sphere(At(p3), 0.8f * r, 0, look.tailTip);
      break;
    }
  }
}

void AddLeg(MeshBuilder& leg, const QuadrupedLook& look, const QuadrupedFrame& f, glm::vec3 hip,
            bool hind) {
  const float r = look.legRadius;
  const float knee = 0.48f * f.hipY;
  // The leg ends below the top of the foot, 0.1 r inside a hoof and 0.3 r inside a paw, so the two
  // overlap. Both feet rest on y = 0.
  const float footTop = look.feet == FootShape::Hoof ? 1.0f * r : 0.9f * r;
  // The upper leg starts above the hip, inside the barrel, which hides its open end. Hind thighs
  // are thicker.
  leg.Strut(glm::mat4(1.0f), {hip.x, hip.y + 0.35f * f.bodyHalf.y, hip.z}, {hip.x, knee, hip.z},
            (hind ? 1.6f : 1.35f) * r, 1.05f * r, 6, look.coat);
  std::vector<glm::vec4> bands = look.legBands;
  if (bands.empty()) bands.push_back(look.legs);
  const auto n = static_cast<float>(bands.size());
  for (std::size_t i = 0; i < bands.size(); ++i) {
    // Bands run downwards from the knee, and the first radius, 1.05 r, matches the lower end of
    // the upper leg.
    const float y0 = knee + (footTop - knee) * static_cast<float>(i) / n;
    const float y1 = knee + (footTop - knee) * static_cast<float>(i + 1) / n;
    const float r0 = r * (1.05f - 0.2f * static_cast<float>(i) / n);
    const float r1 = r * (1.05f - 0.2f * static_cast<float>(i + 1) / n);
    leg.Strut(glm::mat4(1.0f), {hip.x, y0, hip.z}, {hip.x, y1, hip.z}, r0, r1, 6, bands[i]);
  }
  if (look.feet == FootShape::Paw) {
    leg.Box(At(hip.x, 0.6f * r, hip.z + 0.3f * r), {2.0f * r, 1.2f * r, 2.6f * r}, look.footColor, 0.5f * r);
  } else {
    leg.Cylinder(At(hip.x, 0.55f * r, hip.z), 1.05f * r, 0.95f * r, 1.1f * r, 6, look.footColor);
  }
}

}  // namespace

// `dir` must not be zero, as it is normalized. For a boxy head the largest ratio picks the face
// hit first: half sizes (0.1, 0.1, 0.2) with direction (0, 1, 1) give (0, 0.1, 0.1) on the top
// face. A round head scales the unit vector per axis instead, so the point lies on the ellipsoid
// but not exactly along `dir`.
glm::vec3 QuadrupedFrame::OnHead(glm::vec3 dir) const {
  const glm::vec3 n = glm::normalize(dir);
  if (headShape == HeadShape::Round) return n * headHalf;
  const glm::vec3 q = glm::abs(n) / headHalf;
  return n / std::max({q.x, q.y, q.z});
}

glm::vec3 QuadrupedFrame::OnBody(float z, glm::vec2 dirXY) const {
  const glm::vec2 d = glm::normalize(dirXY);
  // Only the girth uses the clamped value. For z beyond either end the girth is 0, so the result
  // falls on the centre line at the z passed in.
  const float t = std::clamp((z - bodyCentre.z) / bodyHalf.z, -1.0f, 1.0f);
  // The flat faces of the eight-sided barrel sit a little inside its corners.
  const float end = std::pow(std::max(0.0f, 1.0f - std::pow(std::abs(t), kSquareness)), 1.0f / kSquareness);
  const float girth = 0.93f * end;
  return {bodyCentre.x + bodyHalf.x * girth * d.x, bodyCentre.y + bodyHalf.y * girth * d.y, z};
}

QuadrupedFrame BuildQuadruped(ModelAssembler& model, const QuadrupedLook& look) {
  QuadrupedFrame f;
  f.bodyCentre = {0.0f, look.bodyY, 0.0f};
  f.bodyHalf = 0.5f * glm::vec3(look.bodyWidth, look.bodyHeight, look.bodyLength);
  f.hipY = look.bodyY - 0.15f * f.bodyHalf.y;
  // A body length of 1 with an inset of 0.2 puts the front legs at 0.5 - 0.2 = 0.3 and the hind
  // legs at -0.3.
  f.frontLegZ = f.bodyHalf.z - look.legInset * look.bodyLength;
  f.hindLegZ = -f.frontLegZ;
  f.legX = look.legSpread * f.bodyHalf.x;
  f.neckBase = {0.0f, look.bodyY + 0.3f * f.bodyHalf.y, 0.56f * f.bodyHalf.z};
  const float tilt = glm::radians(look.neckTilt);
  f.neckTop = f.neckBase + look.neckLength * glm::vec3(0.0f, std::cos(tilt), std::sin(tilt));
  f.headHalf = 0.5f * look.headSize;
  f.headShape = look.head;
  const glm::mat4 pitch = RotX(look.headPitch);
  // The head's centre lies 0.3 of its length ahead of the neck top along the pitched direction,
  // which leaves the neck top inside the back of the head, where the head part pivots. The zero w
  // makes this an offset, not a point.
  const glm::vec3 centre = f.neckTop + glm::vec3(pitch * glm::vec4(0.0f, 0.0f, 0.3f * look.headSize.z, 0.0f));
  f.head = At(centre) * pitch;
  f.tailRoot = {0.0f, look.bodyY + 0.3f * f.bodyHalf.y, -0.84f * f.bodyHalf.z};

  MeshBuilder body = model.Part("body", "", f.bodyCentre);
  AddBody(body, look, f);
  if (look.neckPart) {
    MeshBuilder neck = model.Part("neck", "body", f.neckBase);
    AddNeck(neck, look, f);
  } else {
    // Without a neck part the neck is drawn into the body's mesh, and the head is then parented to
    // the body.
    AddNeck(body, look, f);
  }
  MeshBuilder head = model.Part("head", look.neckPart ? "neck" : "body", f.neckTop);
  AddHead(head, look, f);
  if (look.tail != TailShape::None || !look.tailBands.empty()) {
    MeshBuilder tail = model.Part("tail", "body", f.tailRoot);
    AddTail(tail, look, f);
  }
  const struct {
    const char* name;
    float x, z;
    bool hind;
  } legs[] = {{"leg_fl", f.legX, f.frontLegZ, false},
              {"leg_fr", -f.legX, f.frontLegZ, false},
              {"leg_rl", f.legX, f.hindLegZ, true},
              {"leg_rr", -f.legX, f.hindLegZ, true}};
  for (const auto& l : legs) {
    const glm::vec3 hip(l.x, f.hipY, l.z);
    MeshBuilder leg = model.Part(l.name, "", hip);
    AddLeg(leg, look, f, hip, l.hind);
  }
  return f;
}

void AddEye(MeshBuilder& mesh, const glm::mat4& frame, glm::vec3 centre, glm::vec3 outward,
            float radius, glm::vec4 color, bool pupil) {
  // Adding an upward share lifts the highlight above the middle of the pupil. Highlight and pupil
  // both reach 1.1 radii from the eye's centre, so they show through its surface.
  const glm::vec3 shine = glm::normalize(outward + glm::vec3(0.0f, 0.7f, 0.0f));
  mesh.Sphere(frame * At(centre), radius, 1, color);
  if (pupil) mesh.Sphere(frame * At(centre + 0.55f * radius * outward), 0.55f * radius, 0, palette::Eye());
  mesh.Sphere(frame * At(centre + 0.8f * radius * shine), 0.3f * radius, 0, palette::White());
}

void AddChain(MeshBuilder& mesh, const glm::mat4& frame, const std::vector<glm::vec3>& points,
              float r0, float r1, int segments, const std::vector<glm::vec4>& colors) {
  // Fewer than two points leave no segment to draw, and an empty colour list would make the modulo
  // below divide by zero.
  if (points.size() < 2 || colors.empty()) return;
  const auto n = static_cast<float>(points.size() - 1);
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    const float ra = r0 + (r1 - r0) * static_cast<float>(k) / n;
    const float rb = r0 + (r1 - r0) * static_cast<float>(k + 1) / n;
    const glm::vec4 color = colors[k % colors.size()];
    mesh.Strut(frame, points[k], points[k + 1], ra, rb, segments, color);
    // Balls go on inner joints only, so the caller must cap the ends. Four points give three
    // struts and two balls, and radii from 0.03 to 0.024 pass through 0.028 and 0.026.
    if (k + 2 < points.size()) mesh.Sphere(frame * At(points[k + 1]), rb, 0, color);
  }
}

std::vector<glm::vec4> Stripes(int count, glm::vec4 base, glm::vec4 stripe, int every) {
  std::vector<glm::vec4> bands(static_cast<std::size_t>(std::max(count, 1)), base);
  // Seven bands with `every` 2 put stripes at 2 and 4. Counts of two or less give plain bands, and
  // there is at least one band even for a count of zero.
  for (int i = 1; i + 1 < count; ++i) {
    if (i % std::max(every, 1) == 0) bands[static_cast<std::size_t>(i)] = stripe;
  }
  return bands;
}

void AddFacePatch(MeshBuilder head, const QuadrupedFrame& f, glm::vec3 dir, glm::vec2 size, float tilt,
                  glm::vec4 color) {
  const glm::vec3 p = f.OnHead(dir);
  const glm::vec3 n = glm::normalize(p / (f.headHalf * f.headHalf));
  const float yaw = glm::degrees(std::atan2(n.x, n.z));
  const float pitch = glm::degrees(std::asin(glm::clamp(n.y, -1.0f, 1.0f)));
  // Read from the right: the unit sphere is flattened along Z, spun by the tilt in its own plane,
  // then pitched and yawed so that Z follows the surface normal. Swapping the tilt with the turns
  // would tip the disc off the surface.
  head.Sphere(f.head * At(p) * RotY(yaw) * RotX(-pitch) * RotZ(tilt) * Scale(size.x, size.y, 0.012f), 1.0f, 1,
              color);
}

void AddBodySpots(MeshBuilder body, const QuadrupedFrame& f, int count, float radius, glm::vec4 color,
                  unsigned seed) {
  // A golden-ratio walk spreads spots evenly without clumps; the seed only shifts where it starts.
  constexpr float kGolden = 0.61803398875f;
  // The modulo keeps the product small enough for a float to hold its fraction well. Seeds that
  // differ by 97 give the same layout.
  float u = Fract01(0.37f * static_cast<float>(seed % 97U));
  for (int i = 0; i < count; ++i) {
    u = Fract01(u + kGolden);
    // Each spot takes the middle of its own slice of the length: four spots sit at 0.125, 0.375,
    // 0.625 and 0.875, mapped onto the middle 78% of the barrel.
    const float along = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    const float z = f.bodyCentre.z + f.bodyHalf.z * (-0.78f + 1.56f * along);
    // Angles run from 25 to 155 degrees with 90 straight up, so the spots stay on the back and
    // upper flanks.
    const float angle = glm::radians(25.0f + 130.0f * u);
    const glm::vec2 dir(std::cos(angle), std::sin(angle));
    const glm::vec3 p = f.OnBody(z, dir);
    const glm::vec2 normal = glm::normalize(dir / glm::vec2(f.bodyHalf.x, f.bodyHalf.y));
    const float size = radius * (0.75f + 0.5f * Fract01(u * 7.0f));
    // The spot is thin along Y, so 90 degrees is subtracted to bring Y onto the normal; on top of
    // the back no turn is left. Sizes vary from 0.75 to 1.25 of the radius.
    body.Sphere(At(p) * RotZ(glm::degrees(std::atan2(normal.y, normal.x)) - 90.0f) * Scale(size, 0.3f * size, size),
                1.0f, 0, color);
  }
}

}  // namespace engine::models
