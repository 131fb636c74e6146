#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "physics/PlanarShape.hpp"

class b2Body;
class b2Fixture;

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// The physics module's note of one enabled Rigidbody.
struct BodyRecord {
  Rigidbody* rigidbody = nullptr;  // null: free slot
  b2Body* body = nullptr;          // made at the first physics step that needs one
  int solidColliders = 0;          // colliders of its body that are not triggers
  Pose2 synced;                    // the transform's pose when the body last matched it
  // The transform's world position and rotation as last read, so a sleeping body whose transform
  // nobody touched is passed over without working out its pose.
  glm::vec3 seenPosition{0.0f};
  glm::quat seenRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool movedInStep = false;        // the last step moved its transform
  Pose2 beforeStep;                // the body's pose going into the step
  // Without a Box2D body: its velocity, and whether and where the step takes it.
  b2Vec2 velocity{0.0f, 0.0f};
  bool movesInStep = false;
  Pose2 afterStep;
  bool massDirty = true;
  float appliedMass = 0.0f;
  // What MovePosition / MoveRotation borrowed for one step and hands back after it.
  bool restoreVelocity = false;
  bool restoreSpin = false;
  b2Vec2 savedVelocity{0.0f, 0.0f};
  float savedSpin = 0.0f;
  std::string problem;  // last reported fault, so it is logged once
};

/// Where a solid collider's Box2D fixture sits on its body; a change rebuilds the fixture.
struct FixturePlacement {
  b2Body* body = nullptr;
  PlanarShape local;  // in the body's frame
  // What it was worked out from: neither changed, nothing is to be done.
  PlanarShape world;
  b2Transform bodyPose;
};

/// What the trigger overlap update last saw of a collider, to tell whether it is as it was.
struct OverlapNote {
  const Rigidbody* owner = nullptr;
  int settled = -1;    // its entry among the colliders kept from step to step, or -1
  bool placed = true;  // given another shape, or taken out, since the last update
  bool trigger = false;
};

/// The physics module's note of one enabled collider. What every step reads of every collider
/// comes first: the owners' and fixtures' passes read the first cache line alone, the shapes'
/// pass the first four.
struct alignas(64) ColliderRecord {
  Collider* collider = nullptr;  // null: free slot
  // The collider's, kept for the shapes' pass: a component never changes object, so it lasts as
  // long as the record.
  const Transform* transform = nullptr;
  Rigidbody* owner = nullptr;    // nearest enabled Rigidbody up the hierarchy; null: static
  // The Rigidbody registrations and parent changes counted when `owner` was looked up: until
  // either moves on, the same lookup finds the same owner.
  std::uint64_t ownerLookedUp = ~std::uint64_t{0};
  // Solid colliders without an owner have a body of their own: static where it was made, made
  // kinematic the first time code moves it so that it sweeps into what it walks against.
  b2Body* ownBody = nullptr;
  b2Fixture* fixture = nullptr;
  int pairCount = 0;             // trigger pairs it was in at the last overlap update
  bool ownerOnSelf = false;      // no nearer owner can appear without a Rigidbody event
  bool trigger = false;          // as of the last physics step
  bool hasShape = false;         // placed for the overlap update and queries
  bool wantsStay = false;        // a receiver of its callbacks overrides OnTriggerStay
  bool fixtureShapeFresh = false;  // `fixtureShape` was placed in this step
  bool computedOk = false;       // `computedShape` is a shape (else `problem` says why not)
  // The transform had no parent at the parent changes counted in `shapeInputs`: until the count
  // moves on it has none still, and its world pose is its local one.
  bool atRoot = false;
  std::uint64_t registration = 0;  // the collider's, kept here for the step's inner loops
  // The shape last worked out and what from, so it is worked out again only once that changed.
  ShapeInputs shapeInputs;
  PlanarShape computedShape;
  PlanarShape shape;             // world shape at the last overlap update
  b2AABB bounds;
  OverlapNote overlap;

  // Read only for some colliders, or only when something changed.
  std::string problem;
  // What `wantsStay` was worked out from: the owner and both objects' component lists.
  const Rigidbody* stayOwner = nullptr;
  std::uint32_t stayVersion = 0, stayOwnerVersion = 0;
  bool stayKnown = false;
  Pose2 ownPose;                 // where code last put that body
  FixturePlacement placement;
  // The shape its fixture was placed with in this step, for the overlap update to reuse when
  // the step cannot have moved it.
  PlanarShape fixtureShape;
};

/// Slot tables shared by the parts of the physics module. Slots are reused after a removal.
struct PhysicsRecords {
  std::vector<BodyRecord> bodies;
  std::vector<int> freeBodies;
  std::vector<ColliderRecord> colliders;
  std::vector<int> freeColliders;
};

}  // namespace engine
