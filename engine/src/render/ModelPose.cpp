/*
 * Works out where a model's parts stand at a moment of a clip. LocalPose sorts the parts into
 * roles by name, lets a motion function write a turn and a shift for them, then folds whole-model
 * lift and spin into the parts without a parent. Compose turns these local poses into matrices,
 * parents before children; Blend mixes two pose lists ahead of that step. Motions depend on the
 * time passed in and carry nothing from frame to frame, so clips can be sampled in whatever order.
 * The static buffers are scratch space that concurrent calls would corrupt.
 */
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/Angles.hpp"
#include "engine/core/Debug.hpp"
#include "engine/render/ModelLibrary.hpp"

namespace engine {
namespace {

using namespace std::string_view_literals;

const glm::vec3 kSideAxis(1.0f, 0.0f, 0.0f);  // legs swing about X because models face +Z
const glm::vec3 kUpAxis(0.0f, 1.0f, 0.0f);
const glm::vec3 kFrontAxis(0.0f, 0.0f, 1.0f);

// Parts with role Other get no motion of their own and just follow their parent.
enum class Role { Other, Body, Head, Neck, Tail, Ear, Trunk, Wing, Arm, FrontLeg, HindLeg, Wheel };

struct PartRole {
  Role role = Role::Other;
  float phase = 0.0f;  // radians into the gait cycle
  float side = 0.0f;   // +1 on the left (+X), -1 on the right
};

// Animation keys off part names, so a model only has to name its parts to move.
PartRole RoleOf(std::string_view name) {
  // The last letter decides the side, but this value is used for ears and wings alone; arms and
  // legs state theirs outright below.
  const float side = !name.empty() && name.back() == 'l' ? 1.0f : -1.0f;
  if (name == "body"sv) return {Role::Body};
  if (name == "head"sv) return {Role::Head};
  if (name == "neck"sv) return {Role::Neck};
  if (name == "tail"sv) return {Role::Tail};
  if (name == "trunk"sv) return {Role::Trunk};
  // Wheels, ears and wings match by prefix, so a model may have several; the names above must
  // match exactly.
  if (name.starts_with("wheel_"sv)) return {Role::Wheel};
  if (name.starts_with("ear_"sv)) return {Role::Ear, 0.0f, side};
  if (name.starts_with("wing_"sv)) return {Role::Wing, 0.0f, side};
  // An arm swings with the opposite leg.
  if (name == "arm_l"sv) return {Role::Arm, 0.5f * kTau, 1.0f};
  if (name == "arm_r"sv) return {Role::Arm, 0.0f, -1.0f};
  // A two-legged model's legs count as hind legs, so such a model has no front legs and its frontZ
  // stays 0.
  if (name == "leg_l"sv) return {Role::HindLeg, 0.0f, 1.0f};
  if (name == "leg_r"sv) return {Role::HindLeg, 0.5f * kTau, -1.0f};
  // A trot moves diagonal pairs together.
  if (name == "leg_fl"sv) return {Role::FrontLeg, 0.0f, 1.0f};
  if (name == "leg_rr"sv) return {Role::HindLeg, 0.0f, -1.0f};
  if (name == "leg_fr"sv) return {Role::FrontLeg, 0.5f * kTau, -1.0f};
  if (name == "leg_rl"sv) return {Role::HindLeg, 0.5f * kTau, 1.0f};
  return {};
}

// The axis must have unit length, as the three constants above do.
glm::quat Turn(glm::vec3 axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }

// Sine of time at hz cycles per second, between -1 and 1; offset is in radians.
float Wave(float t, float hz, float offset = 0.0f) { return std::sin(kTau * hz * t + offset); }

// Rounds down rather than towards zero, so negative times wrap as well: -0.25 gives 0.75.
float Fract(float x) { return x - std::floor(x); }

// Sets a pose that turns the part about `point` instead of its own pivot.
void TurnAbout(PartPose& pose, glm::vec3 pivot, glm::vec3 point, glm::quat rotation) {
  // Compose turns a part about its pivot, which would carry the point from arm to rotation * arm.
  // Adding the difference to the translation puts the point back where it was.
  const glm::vec3 arm = point - pivot;
  pose.rotation = rotation * pose.rotation;
  pose.translation += arm - rotation * arm;
}

// Whole-model motion (a jump, a spin), applied to every root part.
struct RootMotion {
  float lift = 0.0f;
  float yawDegrees = 0.0f;
};

// Holds references to the model and the role list, so it must not outlive the LocalPose call that
// builds it.
struct ClipContext {
  const Model& model;
  const std::vector<PartRole>& roles;  // one per part
  float t;
  float height;   // model height, so bobs scale with the animal
  float hipY;     // average leg pivot height; 0 without legs
  float frontZ;   // average pivot z of front legs
  float hindZ;    // average pivot z of hind legs
};

ClipContext MakeContext(const Model& model, const std::vector<PartRole>& roles, float t) {
  // The floor on height keeps the motions scaled by it from vanishing on a flat model.
  ClipContext c{model, roles, t, std::max(0.05f, model.boundsMax.y - model.boundsMin.y), 0, 0, 0};
  int legs = 0, front = 0, hind = 0;
  for (std::size_t i = 0; i < model.parts.size(); ++i) {
    const ModelPart& part = model.parts[i];
    const PartRole r = roles[i];
    if (r.role == Role::FrontLeg) {
      c.frontZ += part.pivot.z;
      ++front;
    } else if (r.role == Role::HindLeg) {
      c.hindZ += part.pivot.z;
      ++hind;
    } else {
      // Skips the hip sum below, which takes in front and hind legs alike.
      continue;
    }
    c.hipY += part.pivot.y;
    ++legs;
  }
  // Without the guards a model lacking such legs would divide by zero; the averages stay 0
  // instead.
  if (legs > 0) c.hipY /= static_cast<float>(legs);
  if (front > 0) c.frontZ /= static_cast<float>(front);
  if (hind > 0) c.hindZ /= static_cast<float>(hind);
  return c;
}

void IdleMotion(const ClipContext& c, std::vector<PartPose>& out) {
  const float t = c.t;
  // Runs from 0 to 1, so the body rises from rest and sinks back without dropping below it. One
  // breath takes about 3 seconds.
  const float breath = 0.5f + 0.5f * Wave(t, 0.32f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const PartRole r = c.roles[i];
    PartPose& p = out[i];
    switch (r.role) {
      case Role::Body:
        if (c.model.rig == Rig::Vehicle) {
          p.translation.y = 0.003f * c.height * Wave(t, 11.0f);  // the engine ticking over
        } else {
          p.translation.y = 0.008f * c.height * breath;
        }
        break;
      case Role::Head:
        // The nod shares the breathing rate but is a radian out of step, and the slower turn has
        // its own period, so the head does not move in lockstep with the body.
        p.rotation = Turn(kUpAxis, 9.0f * Wave(t, 0.15f)) * Turn(kSideAxis, 3.0f * Wave(t, 0.32f, 1.0f));
        break;
      case Role::Neck: p.rotation = Turn(kSideAxis, 2.5f * Wave(t, 0.2f)); break;
      case Role::Tail: p.rotation = Turn(kUpAxis, 12.0f * Wave(t, 0.7f)); break;
      // Multiplying by side mirrors the two ears; the bracket keeps the angle on one side of rest,
      // 0 to 7 degrees.
      case Role::Ear: p.rotation = Turn(kUpAxis, r.side * 7.0f * (0.5f + 0.5f * Wave(t, 0.45f))); break;
      case Role::Trunk: p.rotation = Turn(kSideAxis, 6.0f * Wave(t, 0.4f)); break;
      case Role::Arm: p.rotation = Turn(kSideAxis, 3.0f * Wave(t, 0.32f)); break;
      default: break;
    }
  }
}

// Drives walking and running from one phase angle, phi, that advances a full turn per stride.
// Parts that act once per stride use phi, and those that act on both steps use 2 * phi.
void GaitMotion(const ClipContext& c, bool running, std::vector<PartPose>& out) {
  const Rig rig = c.model.rig;
  const float hz = c.model.strideHz * (running ? 1.7f : 1.0f);
  const float phi = kTau * hz * c.t;
  // Peak leg angle in degrees. The two rig tests replace this default for upright and waddling
  // models.
  float swing = running ? 38.0f : 24.0f;
  if (rig == Rig::Biped) swing = running ? 44.0f : 28.0f;
  if (rig == Rig::Waddle) swing = running ? 18.0f : 12.0f;
  // Equals the square of sin(phi), so it peaks twice a stride and stays at or above rest. A
  // walking model 1 high rises by at most 0.014.
  const float bob = c.height * (running ? 0.03f : 0.014f) * (0.5f - 0.5f * std::cos(2.0f * phi));
  // The speeds are fixed at 6 running and 2.5 walking, so the wheels match the ground just when
  // the model is moved at that rate.
  const float travelled = (running ? 6.0f : 2.5f) * c.t;  // metres: wheels roll without slipping

  for (std::size_t i = 0; i < out.size(); ++i) {
    const ModelPart& part = c.model.parts[i];
    const PartRole r = c.roles[i];
    PartPose& p = out[i];
    switch (r.role) {
      case Role::FrontLeg:
      case Role::HindLeg:
        // The phase is 0 or half a turn, so at the peak of a 24 degree walk one diagonal pair is
        // at +24 and the other at -24.
        p.rotation = Turn(kSideAxis, swing * std::sin(phi + r.phase));
        break;
      case Role::Arm:
        // Arms swing through 80 percent of the leg angle: 22.4 degrees for a walking biped.
        p.rotation = Turn(kSideAxis, 0.8f * swing * std::sin(phi + r.phase));
        break;
      case Role::Body:
        if (rig == Rig::Vehicle) {
          p.translation.y = 0.006f * c.height * std::sin(2.0f * phi);
        } else if (rig == Rig::Waddle) {
          p.rotation = Turn(kFrontAxis, 9.0f * std::sin(phi));
          p.translation.y = bob;
        } else {
          p.translation.y = bob;
          // A positive turn about X tips the top towards +Z, so a runner leans forward.
          if (running) p.rotation = Turn(kSideAxis, 4.0f);
        }
        break;
      case Role::Head:
        if (rig == Rig::Bird) {
          // Birds thrust the head forward each step and hold it while the body catches up.
          p.translation.z = 0.03f * c.height * std::sin(2.0f * phi);
        } else {
          p.rotation = Turn(kSideAxis, 3.0f * std::sin(2.0f * phi));
        }
        break;
      case Role::Neck: p.rotation = Turn(kSideAxis, 6.0f * std::sin(2.0f * phi)); break;
      case Role::Tail:
        p.rotation = Turn(kUpAxis, (running ? 20.0f : 13.0f) * std::sin(phi));
        break;
      case Role::Ear: p.rotation = Turn(kUpAxis, r.side * 5.0f * std::sin(2.0f * phi)); break;
      case Role::Trunk: p.rotation = Turn(kSideAxis, 9.0f * std::sin(phi)); break;
      case Role::Wing:
        // The factor runs from 0 to 2, so wings open up to 28 degrees on a waddling model and 10
        // on others, and do not fold past their rest position.
        p.rotation = Turn(kFrontAxis, r.side * (rig == Rig::Waddle ? 14.0f : 5.0f) * (1.0f + std::sin(phi)));
        break;
      case Role::Wheel: {
        // The model's lowest point is taken as the ground, so the pivot's height above it is the
        // wheel's radius. The floor avoids dividing by zero for a pivot at ground level.
        const float radius = std::max(0.05f, part.pivot.y - c.model.boundsMin.y);
        // Distance over radius is an angle in radians, so this calls angleAxis directly instead of
        // Turn, which expects degrees. After 1 second of walking a wheel of radius 0.5 has turned
        // 5 radians.
        p.rotation = glm::angleAxis(travelled / radius, kSideAxis);
        break;
      }
      default: break;
    }
  }
}

void JumpMotion(const ClipContext& c, std::vector<PartPose>& out, RootMotion& root) {
  const float u = Fract(c.t);  // one jump a second
  // Scales with the model but within limits: height 1 jumps 0.35, height 0.2 is raised to 0.15 and
  // height 4 is held to 0.8.
  const float jumpHeight = std::clamp(0.35f * c.height, 0.15f, 0.8f);
  float crouch = 0.0f, air = 0.0f;
  // The second splits into a crouch that deepens until 0.25, a flight until 0.8 and a landing
  // crouch that is back at 0 by the end. The flight is a half sine with its top at 0.525, so lift
  // starts and ends at ground level.
  if (u < 0.25f) {
    crouch = std::sin(0.5f * kTau * u / 0.5f);
  } else if (u < 0.8f) {
    air = std::sin(0.5f * kTau * (u - 0.25f) / 0.55f);
    root.lift = jumpHeight * air;
  } else {
    crouch = 0.8f * std::sin(0.5f * kTau * (u - 0.8f) / 0.2f);
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const PartRole r = c.roles[i];
    PartPose& p = out[i];
    switch (r.role) {
      case Role::Body: p.translation.y = -0.05f * c.height * crouch; break;
      // A negative turn about X swings a leg forward and a positive one back, so front and hind
      // legs stretch apart in the air.
      case Role::FrontLeg: p.rotation = Turn(kSideAxis, -35.0f * air - 8.0f * crouch); break;
      case Role::HindLeg:
        p.rotation = c.model.rig == Rig::Quadruped ? Turn(kSideAxis, 35.0f * air + 8.0f * crouch)
                                                   : Turn(kSideAxis, 15.0f * air);
        break;
      // About Z, a positive turn raises a part on the +X side, and side flips it for the other
      // arm, so both go up and outwards.
      case Role::Arm: p.rotation = Turn(kFrontAxis, r.side * 140.0f * air); break;
      case Role::Tail: p.rotation = Turn(kSideAxis, -20.0f * air); break;
      case Role::Wing: p.rotation = Turn(kFrontAxis, r.side * 40.0f * air); break;
      case Role::Ear: p.rotation = Turn(kFrontAxis, r.side * 15.0f * air); break;
      default: break;
    }
  }
}

void SitMotion(const ClipContext& c, std::vector<PartPose>& out) {
  // How far the haunches sink; it is 0 for a model without legs, which then stays level.
  const float drop = 0.35f * c.hipY;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const ModelPart& part = c.model.parts[i];
    const PartRole r = c.roles[i];
    PartPose& p = out[i];
    if (c.model.rig == Rig::Quadruped) {
      // Haunches down, front legs straight: the body tips nose-up about the shoulders.
      const float span = std::max(0.05f, c.frontZ - c.hindZ);
      // The angle at which a body of length span, held at the shoulder, lowers its rear by drop.
      // With hipY 0.6 and span 0.7, drop is 0.21, the ratio 0.3 and the tilt about 17 degrees. The
      // cap of 0.9 keeps asin in its domain and the tilt below 65 degrees.
      const float tilt = glm::degrees(std::asin(std::min(0.9f, drop / span)));
      const glm::vec3 shoulder(0.0f, c.hipY, c.frontZ);
      if (r.role == Role::Body) TurnAbout(p, part.pivot, shoulder, Turn(kSideAxis, -tilt));
      if (r.role == Role::HindLeg) {
        // Folds the hind legs forward and lowers them by the same drop as the rear of the body, so
        // the hips stay joined.
        p.rotation = Turn(kSideAxis, -50.0f);
        p.translation = {0.0f, -drop, 0.2f * drop};
      }
      if (r.role == Role::Tail) p.rotation = Turn(kUpAxis, 8.0f * Wave(c.t, 0.8f));
    } else if (c.model.rig == Rig::Biped) {
      // Sat on the ground with the legs out in front.
      const float down = std::max(0.0f, c.hipY - 0.1f);
      // Body and legs go down by the same amount, which leaves the hips at height 0.1: a hipY of
      // 0.8 gives a drop of 0.7.
      if (r.role == Role::Body) p.translation.y = -down;
      if (r.role == Role::HindLeg) {
        p.rotation = Turn(kSideAxis, -85.0f);
        p.translation.y = -down;
      }
      if (r.role == Role::Arm) p.rotation = Turn(kSideAxis, -20.0f);
    } else if (c.model.rig != Rig::Static && c.model.rig != Rig::Vehicle) {
      if (r.role == Role::Body) p.translation.y = -0.25f * c.hipY;
    }
    if (r.role == Role::Head) p.rotation = Turn(kUpAxis, 10.0f * Wave(c.t, 0.2f));
  }
}

void WaveMotion(const ClipContext& c, std::vector<PartPose>& out) {
  const bool fourLegged = c.model.rig == Rig::Quadruped;
  // A four-legged model sits first to free a front paw. This must precede the loop, which replaces
  // the sitting tail motion with a faster wag.
  if (fourLegged) SitMotion(c, out);
  const float wag = 22.0f * Wave(c.t, 2.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const PartRole r = c.roles[i];
    // Parts without a side have 0 and so do not count as right.
    const bool right = r.side < 0.0f;
    if (fourLegged && r.role == Role::FrontLeg && right) {
      // The right-hand turn applies first: the leg lifts forward, and the raised leg then wags
      // sideways. The reverse order would wag it while hanging.
      out[i].rotation = Turn(kFrontAxis, wag) * Turn(kSideAxis, -100.0f);
    } else if (!fourLegged && (r.role == Role::Arm || r.role == Role::Wing) && right) {
      // Negative because the right arm is on -X, where that direction lifts it. It sweeps between
      // -172 and -128 degrees.
      out[i].rotation = Turn(kFrontAxis, -150.0f + wag);
    } else if (r.role == Role::Tail) {
      out[i].rotation = Turn(kUpAxis, 25.0f * Wave(c.t, 3.0f));
    }
  }
}

void HappyMotion(const ClipContext& c, std::vector<PartPose>& out, RootMotion& root) {
  // The absolute value turns the sine into hops that do not go below ground, 1.6 of them a second.
  // The body's twist below has the same rate, so it completes one sway per hop.
  root.lift = 0.12f * c.height * std::abs(std::sin(0.5f * kTau * 1.6f * c.t));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const PartRole r = c.roles[i];
    PartPose& p = out[i];
    switch (r.role) {
      case Role::Body: p.rotation = Turn(kUpAxis, 7.0f * Wave(c.t, 1.6f)); break;
      case Role::Head: p.rotation = Turn(kFrontAxis, 10.0f * Wave(c.t, 0.8f)); break;
      case Role::Tail: p.rotation = Turn(kUpAxis, 35.0f * Wave(c.t, 3.5f)); break;
      case Role::Ear: p.rotation = Turn(kFrontAxis, r.side * 12.0f * Wave(c.t, 3.2f)); break;
      // The phase puts the left and right front legs half a cycle apart, so they paw in turn.
      case Role::FrontLeg: p.rotation = Turn(kSideAxis, 15.0f * Wave(c.t, 3.2f, r.phase)); break;
      case Role::Arm: p.rotation = Turn(kFrontAxis, r.side * (130.0f + 15.0f * Wave(c.t, 3.2f))); break;
      case Role::Wing: p.rotation = Turn(kFrontAxis, r.side * 30.0f * (0.5f + 0.5f * Wave(c.t, 3.2f))); break;
      default: break;
    }
  }
}

void ApplyRoot(const Model& model, const RootMotion& root, std::vector<PartPose>& out) {
  if (root.lift == 0.0f && root.yawDegrees == 0.0f) return;
  const glm::quat yaw = Turn(kUpAxis, root.yawDegrees);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Compose passes a parent's motion on to its children, so moving them here as well would count
    // it twice.
    if (model.parts[i].parentIndex >= 0) continue;
    const glm::vec3 pivot = model.parts[i].pivot;
    PartPose& p = out[i];
    // Spins about the model's own origin instead of the part's pivot, so separate root parts turn
    // as one body. The final subtraction cancels the pivot that Compose adds back. With a pivot of
    // (1,0,0), no lift and a yaw of 90 degrees, the part moves by (-1,0,-1).
    p.translation = glm::vec3(0.0f, root.lift, 0.0f) + yaw * (pivot + p.translation) - pivot;
    p.rotation = yaw * p.rotation;
  }
}

}  // namespace

void ModelLibrary::LocalPose(const Model& model, Clip clip, float timeSeconds,
                             std::vector<PartPose>& out) {
  // Filled with rest poses before anything can fail, so the caller gets one entry per part even
  // when the time is rejected. The motions rely on this too, since they write just the fields they
  // change.
  out.assign(model.parts.size(), PartPose{});
  if (!std::isfinite(timeSeconds)) {
    Debug::LogError("ModelLibrary::LocalPose: time {} for model {} is not finite; rest pose given",
                    timeSeconds, model.name);
    return;
  }
  // Roles are worked out once per call into a scratch list: the library is used from the main
  // thread only, and name matching is the dearest step when thousands of animals are posed.
  static std::vector<PartRole> roles;
  // Clearing keeps the capacity, so repeated calls seldom allocate. The entries must line up with
  // model.parts, because the motions index both with the same i.
  roles.clear();
  for (const ModelPart& part : model.parts) roles.push_back(RoleOf(part.name));
  const ClipContext context = MakeContext(model, roles, timeSeconds);
  RootMotion root;
  const bool animated = model.rig != Rig::Static;
  switch (clip) {
    case Clip::Idle:
      if (animated) IdleMotion(context, out);
      break;
    case Clip::Walk:
    case Clip::Run:
      if (animated) GaitMotion(context, clip == Clip::Run, out);
      break;
    case Clip::Jump: JumpMotion(context, out, root); break;
    case Clip::Sit: SitMotion(context, out); break;
    case Clip::Spin:
      if (animated) IdleMotion(context, out);
      // One turn takes 1.2 seconds, on top of the idle motion: 0.3 seconds in gives 90 degrees.
      root.yawDegrees = 360.0f * Fract(timeSeconds / 1.2f);
      break;
    case Clip::Wave: WaveMotion(context, out); break;
    case Clip::Happy: HappyMotion(context, out, root); break;
  }
  // Comes last because it combines with the translation and rotation the clip has already written.
  ApplyRoot(model, root, out);
}

void ModelLibrary::Compose(const Model& model, std::span<const PartPose> local,
                           std::vector<glm::mat4>& outPartMatrices) {
  // Starts from identity matrices, which leave the parts where they were modelled; that is the
  // rest pose given on a size mismatch.
  outPartMatrices.assign(model.parts.size(), glm::mat4(1.0f));
  if (local.size() != model.parts.size()) {
    Debug::LogError("ModelLibrary::Compose: model {} has {} parts but {} poses; rest pose given",
                    model.name, model.parts.size(), local.size());
    return;
  }
  for (std::size_t i = 0; i < local.size(); ++i) {
    // Turn about the pivot, then shift: x -> R (x - pivot) + pivot + translation.
    const glm::vec3 pivot = model.parts[i].pivot;
    const glm::mat3 turn = glm::mat3_cast(local[i].rotation);
    glm::mat4 own(turn);
    // Column 3 holds the constant part of the formula above. Because the pivot is subtracted and
    // added again, a part with no turn and no shift gets the identity matrix.
    own[3] = glm::vec4(pivot + local[i].translation - turn * pivot, 1.0f);
    const int parent = model.parts[i].parentIndex;
    if (parent >= static_cast<int>(i)) {
      Debug::LogError("ModelLibrary::Compose: model {} part {} has parent index {} not before it; "
                      "drawn off the root",
                      model.name, model.parts[i].name, parent);
    }
    // A parent's matrix must be finished before a child uses it, which holds just when the parent
    // comes earlier in the list. A negative index marks a root.
    const bool chained = parent >= 0 && parent < static_cast<int>(i);
    // The part's own motion applies first, in the model's rest coordinates, and the parent's
    // finished matrix then carries the result along.
    outPartMatrices[i] = chained ? outPartMatrices[static_cast<std::size_t>(parent)] * own : own;
  }
}

void ModelLibrary::Pose(const Model& model, Clip clip, float timeSeconds,
                        std::vector<glm::mat4>& outPartMatrices) {
  // One scratch buffer serves every call: the library is used from the main thread only.
  static std::vector<PartPose> local;
  LocalPose(model, clip, timeSeconds, local);
  Compose(model, local, outPartMatrices);
}

void ModelLibrary::Blend(std::span<const PartPose> from, std::span<const PartPose> to, float weight,
                         std::vector<PartPose>& out) {
  // Overwrites out before from and to are read below, so neither may view out's own storage.
  out.assign(to.begin(), to.end());
  if (from.size() != to.size()) {
    Debug::LogError("ModelLibrary::Blend: {} poses against {}; the second is given", from.size(), to.size());
    return;
  }
  // Weight 0 gives from and 1 gives to; values outside are held at the ends rather than
  // extrapolated.
  const float w = std::clamp(weight, 0.0f, 1.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i].translation = glm::mix(from[i].translation, to[i].translation, w);
    // Rotations take the shorter arc and stay unit length. Mixing here, before Compose, keeps
    // limbs rigid, which averaging finished matrices would not.
    out[i].rotation = glm::slerp(from[i].rotation, to[i].rotation, w);
  }
}

void ModelLibrary::PoseBlend(const Model& model, Clip from, float fromSeconds, Clip to, float toSeconds,
                             float weight, std::vector<glm::mat4>& outPartMatrices) {
  // Scratch buffers shared by every call, as in Pose: main thread only.
  static std::vector<PartPose> fromPose, toPose, blended;
  // The two clips have separate times, so one can carry on while the other starts. Both lists get
  // one entry per part of the same model, so the size checks in Blend and Compose hold.
  LocalPose(model, from, fromSeconds, fromPose);
  LocalPose(model, to, toSeconds, toPose);
  Blend(fromPose, toPose, weight, blended);
  Compose(model, blended, outPartMatrices);
}

}  // namespace engine
