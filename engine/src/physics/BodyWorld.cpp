#include "physics/BodyWorld.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/Debug.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Fixture poses are recomputed from transforms every step; rounding must not rebuild them.
constexpr float kPlacementTolerance = 1e-4f;

float WrapAngle(float radians) { return std::remainder(radians, 2.0f * std::numbers::pi_v<float>); }

bool Close(const PlanarShape& a, const PlanarShape& b) {
  auto near = [](float x, float y) { return std::abs(x - y) < kPlacementTolerance; };
  return a.kind == b.kind && near(a.center.x, b.center.x) && near(a.center.y, b.center.y) &&
         near(WrapAngle(a.angle - b.angle), 0.0f) && near(a.radius, b.radius) &&
         near(a.half.x, b.half.x) && near(a.half.y, b.half.y);
}

bool SamePose(const b2Transform& a, const b2Transform& b) {
  return a.p.x == b.p.x && a.p.y == b.p.y && a.q.s == b.q.s && a.q.c == b.q.c;
}

// A Rigidbody's body carries its record slot + 1; static bodies carry 0.
BodyRecord* RecordOf(PhysicsRecords& records, b2Body* body) {
  const std::uintptr_t tag = body->GetUserData().pointer;
  return tag ? &records.bodies[tag - 1] : nullptr;
}

}  // namespace

BodyWorld::BodyWorld() : world_(b2Vec2(0.0f, 0.0f)) {}

BodyRecord* BodyWorld::OwnerRecord(PhysicsRecords& records, const ColliderRecord& record) {
  if (!record.owner) return nullptr;
  BodyRecord& owner = records.bodies[static_cast<std::size_t>(record.owner->slot_)];
  return owner.body ? &owner : nullptr;
}

float BodyWorld::CheckSettings(BodyRecord& rec) {
  const Rigidbody& rb = *rec.rigidbody;
  std::string problem;
  float mass = rb.mass;
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    problem = fmt::format("mass {} must be a positive number of kilograms; 1 kg is used", rb.mass);
    mass = 1.0f;
  }
  float drag = rb.drag;
  if (!(drag >= 0.0f) || !std::isfinite(drag)) {
    problem = fmt::format("drag {} must be zero or positive; 0 is used", rb.drag);
    drag = 0.0f;
  }
  if (!problem.empty() && problem != rec.problem)
    Debug::LogError("Rigidbody on '{}': {}", rb.name(), problem);
  rec.problem = std::move(problem);
  if (mass != rec.appliedMass) rec.massDirty = true;
  rec.appliedMass = mass;
  return drag;
}

void BodyWorld::PrepareWithoutBody(BodyRecord& rec, float dt) {
  Rigidbody& rb = *rec.rigidbody;
  if (rb.velocitySet_) rec.velocity.Set(rb.velocity_.x, rb.velocity_.y);
  rb.velocitySet_ = false;
  rb.force_ = glm::vec2(0.0f);  // forces do not move kinematic bodies
  rec.movesInStep = rec.velocity.x != 0.0f || rec.velocity.y != 0.0f || rb.movePending_ ||
                    rb.rotatePending_;
  if (!rec.movesInStep) return;  // at rest: its transform is not even read
  // As Box2D moves a kinematic body: by its velocity, or to a pending move's target and turn.
  const glm::vec3 p = rb.transform().position();
  const Pose2 now{{p.x, p.z}, rb.rotatePending_ ? PlaneAngle(rb.transform().rotation()) : 0.0f};
  Pose2 after{now.p + dt * rec.velocity, now.angle};
  if (rb.movePending_) after.p.Set(rb.moveTarget_.x, rb.moveTarget_.y);
  if (rb.rotatePending_) after.angle = now.angle + WrapAngle(rb.rotationTarget_ - now.angle);
  rb.movePending_ = rb.rotatePending_ = false;
  rec.beforeStep = now;
  rec.afterStep = after;
}

bool BodyWorld::Untouched(const BodyRecord& rec) {
  const Rigidbody& rb = *rec.rigidbody;
  const b2Body* b = rec.body;
  return b && !b->IsAwake() && !rb.velocitySet_ && !rb.movePending_ && !rb.rotatePending_ &&
         rb.force_ == glm::vec2(0.0f) && (b->GetType() == b2_kinematicBody) == rb.isKinematic &&
         b->IsFixedRotation() == rb.freezeRotation && rb.mass == rec.appliedMass &&
         rb.drag == b->GetLinearDamping() && rb.transform().position() == rec.seenPosition &&
         rb.transform().rotation() == rec.seenRotation;
}

void BodyWorld::Prepare(BodyRecord& rec, float dt) {
  Rigidbody& rb = *rec.rigidbody;
  rec.restoreVelocity = rec.restoreSpin = false;
  if (Untouched(rec)) {  // asleep and left alone: Box2D will not move it either
    rec.beforeStep = {rec.body->GetPosition(), rec.body->GetAngle()};
    return;
  }
  rec.seenPosition = rb.transform().position();
  rec.seenRotation = rb.transform().rotation();
  const Pose2 now = ReadPose(rb.transform());
  const b2BodyType type = rb.isKinematic ? b2_kinematicBody : b2_dynamicBody;
  if (!rec.body) {
    b2BodyDef def;
    def.type = type;
    def.position = now.p;
    def.angle = now.angle;
    def.linearVelocity = rec.velocity;  // carried over from a time without a Box2D body
    def.fixedRotation = rb.freezeRotation;
    def.userData.pointer = static_cast<std::uintptr_t>(rb.slot_) + 1;
    rec.body = world_.CreateBody(&def);
    rec.synced = now;
    rec.massDirty = true;
  } else if (!(now == rec.synced)) {
    rec.body->SetTransform(now.p, now.angle);
    // It may now overlap what it slept beside. A body of triggers alone has nothing to solve
    // and is left asleep, out of Box2D's islands.
    if (rec.body->GetFixtureList()) rec.body->SetAwake(true);
    rec.synced = now;
  }
  b2Body& b = *rec.body;
  if (b.GetType() != type) {
    b.SetType(type);
    rec.massDirty = true;
  }
  if (b.IsFixedRotation() != rb.freezeRotation) {
    b.SetFixedRotation(rb.freezeRotation);
    rec.massDirty = true;
  }

  const float drag = CheckSettings(rec);
  b.SetLinearDamping(drag);

  if (rb.velocitySet_) b.SetLinearVelocity({rb.velocity_.x, rb.velocity_.y});
  rb.velocitySet_ = false;
  if (type == b2_dynamicBody && (rb.force_.x != 0.0f || rb.force_.y != 0.0f))
    b.ApplyForceToCenter({rb.force_.x, rb.force_.y}, true);
  rb.force_ = glm::vec2(0.0f);

  // Moves borrow the velocity for one step so the solver sweeps the body there.
  rec.restoreVelocity = rb.movePending_;
  if (rb.movePending_) {
    rec.savedVelocity = b.GetLinearVelocity();
    b2Vec2 v = b2Vec2(rb.moveTarget_.x, rb.moveTarget_.y) - b.GetPosition();
    v *= 1.0f / dt;
    if (type == b2_dynamicBody) v *= 1.0f + dt * drag;  // damping acts before the position update
    b.SetLinearVelocity(v);
    rb.movePending_ = false;
  }
  rec.restoreSpin = rb.rotatePending_;
  if (rb.rotatePending_) {
    rec.savedSpin = b.GetAngularVelocity();
    b.SetAngularVelocity(WrapAngle(rb.rotationTarget_ - b.GetAngle()) / dt);
    rb.rotatePending_ = false;
  }
  rec.beforeStep = {b.GetPosition(), b.GetAngle()};
}

void BodyWorld::PrepareBodies(PhysicsRecords& records, float dt) {
  for (BodyRecord& rec : records.bodies) {
    if (!rec.rigidbody) continue;
    // A kinematic body of triggers alone meets nothing in Box2D: it is moved here instead, so
    // crowds of them cost Box2D nothing.
    if (!rec.rigidbody->isKinematic || rec.solidColliders > 0) {
      Prepare(rec, dt);
      continue;
    }
    if (rec.body) {
      rec.velocity = rec.body->GetLinearVelocity();
      DestroyBody(records, rec);
    }
    PrepareWithoutBody(rec, dt);  // mass and drag mean nothing to it until it has a body
  }
}

void BodyWorld::MoveOwnBody(ColliderRecord& r, const PlanarShape& shape, float dt) {
  b2Body& b = *r.ownBody;
  if (b.GetType() != b2_kinematicBody) b.SetType(b2_kinematicBody);
  r.ownPose = {shape.center, shape.angle};
  const b2Vec2 move = shape.center - b.GetPosition();
  const float reach = shape.kind == PlanarShape::Kind::Box ? shape.half.Length() : shape.radius;
  if (move.Length() > reach) {
    // A jump further than its own size is a teleport, not a walk: nothing on the way is pushed.
    b.SetTransform(shape.center, shape.angle);
    b.SetAwake(true);
    return;
  }
  if (!b.GetContactList()) {
    // No dynamic body is near enough to touch: carried along asleep, it costs the solver
    // nothing. Box2D makes the contact a little before the shapes meet, so the walker is
    // sweeping by the time it reaches anything.
    b.SetTransform(shape.center, shape.angle);
    return;
  }
  b.SetAwake(true);
  b.SetLinearVelocity((1.0f / dt) * move);
  b.SetAngularVelocity(WrapAngle(shape.angle - b.GetAngle()) / dt);
  sweeping_.push_back(&b);
}

void BodyWorld::PlaceFixture(PhysicsRecords& records, ColliderRecord& r, const PlanarShape& shape,
                             float dt) {
  PlanarShape local = shape;
  b2Body* body = nullptr;
  if (BodyRecord* owner = OwnerRecord(records, r)) {
    if (r.ownBody) DropFixture(records, r);
    body = owner->body;
    if (r.fixture && r.placement.body == body && r.placement.world == shape &&
        SamePose(r.placement.bodyPose, body->GetTransform()))
      return;  // a body at rest with its shapes as they were: the usual case in a full park
    local.center = b2MulT(body->GetTransform(), shape.center);
    if (shape.kind == PlanarShape::Kind::Box) local.angle = shape.angle - body->GetAngle();
  } else {
    if (!r.ownBody) {
      if (r.fixture) DropFixture(records, r);
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = shape.center;
      def.angle = shape.angle;
      r.ownBody = world_.CreateBody(&def);
      r.ownPose = {shape.center, shape.angle};
    } else if (!(Pose2{shape.center, shape.angle} == r.ownPose)) {
      MoveOwnBody(r, shape, dt);
    }
    body = r.ownBody;
    local.center.SetZero();
    local.angle = 0.0f;
  }
  if (r.fixture && r.placement.body == body && Close(r.placement.local, local)) {
    r.placement.world = shape;
    r.placement.bodyPose = body->GetTransform();
    return;
  }
  if (r.fixture) {
    b2Body* old = r.fixture->GetBody();
    old->DestroyFixture(r.fixture);
    if (BodyRecord* rec = RecordOf(records, old)) rec->massDirty = true;
    r.fixture = nullptr;
  }

  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef fd;
  if (local.kind == PlanarShape::Kind::Box) {
    box.SetAsBox(local.half.x, local.half.y, local.center, local.angle);
    fd.shape = &box;
  } else {
    circle.m_p = local.center;
    circle.m_radius = local.radius;
    fd.shape = &circle;
  }
  fd.density = 1.0f;     // rescaled to the Rigidbody's mass
  fd.friction = 0.0f;    // walkers slide along fences instead of sticking to them
  fd.restitution = 0.0f;
  r.fixture = body->CreateFixture(&fd);
  r.placement = {body, local, shape, body->GetTransform()};
  body->SetAwake(true);  // a sleeping body would not notice the shape it now overlaps
  if (BodyRecord* rec = RecordOf(records, body)) rec->massDirty = true;
}

void BodyWorld::DropFixture(PhysicsRecords& records, ColliderRecord& r) {
  if (r.fixture && r.fixture->GetBody() != r.ownBody) {
    b2Body* body = r.fixture->GetBody();
    body->DestroyFixture(r.fixture);
    if (BodyRecord* rec = RecordOf(records, body)) rec->massDirty = true;
  }
  r.fixture = nullptr;
  if (r.ownBody) world_.DestroyBody(r.ownBody);
  r.ownBody = nullptr;
  r.placement = {};
}

void BodyWorld::UpdateMasses(PhysicsRecords& records) {
  for (BodyRecord& rec : records.bodies) {
    if (!rec.rigidbody || !rec.body || !rec.massDirty) continue;
    rec.massDirty = false;
    b2Body& b = *rec.body;
    if (b.GetType() != b2_dynamicBody) continue;
    b.ResetMassData();
    b2MassData md;
    b.GetMassData(&md);
    if (md.mass > 0.0f) {
      md.I *= rec.appliedMass / md.mass;
    } else {
      md.I = 0.0f;  // no solid shape: nothing gives it a moment of inertia
      md.center.SetZero();
    }
    md.mass = rec.appliedMass;
    b.SetMassData(&md);
  }
}

void BodyWorld::Step(float dt) {
  world_.Step(dt, kVelocityIterations, kPositionIterations);
  // An own body moves only as far as code moved its transform.
  for (b2Body* b : sweeping_) {
    b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    b->SetAngularVelocity(0.0f);
  }
  sweeping_.clear();
}

void BodyWorld::WriteBack(PhysicsRecords& records) {
  for (BodyRecord& rec : records.bodies) {
    if (!rec.rigidbody) continue;
    Rigidbody& rb = *rec.rigidbody;
    if (!rec.body) {
      rb.velocity_ = {rec.velocity.x, rec.velocity.y};
      rec.movedInStep = rec.movesInStep && MoveTransform(rec, rec.afterStep);
      continue;
    }
    b2Body& b = *rec.body;
    if (rec.restoreVelocity) b.SetLinearVelocity(rec.savedVelocity);
    if (rec.restoreSpin) b.SetAngularVelocity(rec.savedSpin);
    rec.restoreVelocity = rec.restoreSpin = false;
    rb.velocity_ = {b.GetLinearVelocity().x, b.GetLinearVelocity().y};
    rec.movedInStep = MoveTransform(rec, {b.GetPosition(), b.GetAngle()});
    if (rec.movedInStep) {
      rec.synced = ReadPose(rb.transform());
      rec.seenPosition = rb.transform().position();
      rec.seenRotation = rb.transform().rotation();
    }
  }
}

bool BodyWorld::MoveTransform(BodyRecord& rec, const Pose2& after) {
  if (after == rec.beforeStep) return false;
  Transform& t = rec.rigidbody->transform();
  const float height = t.position().y;
  t.SetPosition({after.p.x, height, after.p.y});
  if (after.angle != rec.beforeStep.angle) {
    // Turn about the vertical only, keeping any tilt the game gave the model.
    const float turn = -(after.angle - rec.beforeStep.angle);
    t.SetRotation(glm::angleAxis(turn, glm::vec3(0.0f, 1.0f, 0.0f)) * t.rotation());
  }
  return true;
}

void BodyWorld::DestroyBody(PhysicsRecords& records, BodyRecord& rec) {
  if (!rec.body) return;
  for (ColliderRecord& r : records.colliders) {
    if (r.fixture && r.placement.body == rec.body) {
      r.fixture = nullptr;
      r.placement = {};
    }
  }
  world_.DestroyBody(rec.body);
  rec.body = nullptr;
}

}  // namespace engine
