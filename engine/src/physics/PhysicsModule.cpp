/*
 * Keeps slot tables of colliders and Rigidbodies and drives them through each fixed step.
 * Registration fills a slot and leaves its index on the component; the step then finds each
 * collider's owner, places fixtures, runs the simulation, writes poses back, and works out trigger
 * overlaps from the moved transforms. Callbacks go out last, when no loop over the tables is
 * running. Around the fixed steps, interpolated bodies are drawn between two step poses and put
 * back before the next steps, unless code has moved them meanwhile.
 */
#include "physics/PhysicsModule.hpp"

#include <algorithm>

#include "engine/core/Debug.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "scene/CallbackGuard.hpp"
#include "scene/Lifecycle.hpp"

namespace engine {
namespace {

// Hands out a freed slot before growing the table. A reused slot is not reset here, so callers
// assign a fresh record, and growing may move the table, so no reference into it may be held
// across a call.
template <class Record>
int Claim(std::vector<Record>& slots, std::vector<int>& free) {
  if (!free.empty()) {
    const int slot = free.back();
    free.pop_back();
    return slot;
  }
  slots.emplace_back();
  return static_cast<int>(slots.size()) - 1;
}

}  // namespace

// Climbs from the collider's own object towards the root. A Rigidbody without a slot is not
// registered; it is passed over and the search goes on above it.
Rigidbody* PhysicsModule::FindOwner(const Collider& collider) {
  const ComponentType& rigidbodyType = TypeOf<Rigidbody>();
  for (const Transform* t = &collider.transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      if (&c->type() != &rigidbodyType) continue;
      auto* rb = static_cast<Rigidbody*>(c.get());
      if (rb->slot_ >= 0) return rb;
    }
  }
  return nullptr;
}

PhysicsModule& PhysicsModule::Get() { return Modules::Obtain<PhysicsModule>(); }

void PhysicsModule::AddCollider(Collider& collider) {
  const int slot = Claim(records_.colliders, records_.freeColliders);
  ColliderRecord& r = records_.colliders[static_cast<std::size_t>(slot)];
  r = ColliderRecord{};
  r.collider = &collider;
  r.transform = &collider.transform();
  collider.slot_ = slot;
  // Numbers start at 1 and each registration takes a new one, so 0 on a collider means
  // unregistered and a reused slot cannot be mistaken for its former tenant.
  collider.registration_ = r.registration = nextRegistration_++;
}

void PhysicsModule::RemoveCollider(Collider& collider) {
  const int slot = collider.slot_;
  if (slot < 0) return;
  ColliderRecord& r = records_.colliders[static_cast<std::size_t>(slot)];
  // The overlap and fixture clean-up work from what the record holds, so both must run before it
  // is reset. A second removal stops at the negative slot above.
  overlaps_.Remove(r);
  bodies_.DropFixture(records_, r);
  r = ColliderRecord{};
  records_.freeColliders.push_back(slot);
  collider.slot_ = -1;
  collider.registration_ = 0;
}

void PhysicsModule::AddBody(Rigidbody& rigidbody) {
  const int slot = Claim(records_.bodies, records_.freeBodies);
  records_.bodies[static_cast<std::size_t>(slot)] = BodyRecord{};
  records_.bodies[static_cast<std::size_t>(slot)].rigidbody = &rigidbody;
  rigidbody.slot_ = slot;
  // Makes ResolveOwners look owners up again at the next step; until then no collider belongs to
  // this body.
  ++bodyChanges_;
}

void PhysicsModule::RemoveBody(Rigidbody& rigidbody) {
  const int slot = rigidbody.slot_;
  if (slot < 0) return;
  BodyRecord& rec = records_.bodies[static_cast<std::size_t>(slot)];
  // Owners must be cleared before the slot goes: other passes index the body table with
  // `owner->slot_`, which becomes -1 below. Clearing `ownerOnSelf` as well lets ResolveOwners
  // search again.
  for (ColliderRecord& r : records_.colliders) {
    if (r.owner != &rigidbody) continue;
    r.owner = nullptr;  // found again, or left static, at the next step
    r.ownerOnSelf = false;
  }
  bodies_.DestroyBody(records_, rec);
  rec = BodyRecord{};
  records_.freeBodies.push_back(slot);
  rigidbody.slot_ = -1;
  ++bodyChanges_;
}

// Gives the owner as of the last ResolveOwners, so a collider added since then has none yet.
Rigidbody* PhysicsModule::OwnerOf(const Collider& collider) const {
  if (collider.slot_ < 0) return nullptr;
  return records_.colliders[static_cast<std::size_t>(collider.slot_)].owner;
}

// Refreshes each collider's owner and trigger flag and recounts the solid colliders of each body
// from zero. With 3 body changes and 10 parent changes the sum is 13; one reparenting makes it 14,
// and records stamped 13 are looked up again.
void PhysicsModule::ResolveOwners() {
  for (BodyRecord& b : records_.bodies) b.solidColliders = 0;
  // Both counts only grow, so their sum moves on whenever either does.
  const std::uint64_t changes = bodyChanges_ + Transform::parentChanges();
  for (ColliderRecord& r : records_.colliders) {
    if (!r.collider) continue;
    if (!r.ownerOnSelf && r.ownerLookedUp != changes) {
      r.ownerLookedUp = changes;
      Rigidbody* owner = FindOwner(*r.collider);
      if (owner != r.owner) {
        // The fixture was built for the former owner, so it is dropped while the record still
        // names that one; PlaceFixtures builds its successor later in the step.
        bodies_.DropFixture(records_, r);
        r.owner = owner;
        r.ownerOnSelf = owner && &owner->gameObject() == &r.collider->gameObject();
      }
    }
    r.trigger = r.collider->isTrigger;
    if (r.owner && !r.trigger) ++records_.bodies[static_cast<std::size_t>(r.owner->slot_)].solidColliders;
  }
}

// Works the shape out again only when its inputs differ from the remembered ones. On false,
// `computedShape` may be partly overwritten and must not be used.
bool PhysicsModule::Reshape(ColliderRecord& r, std::uint64_t parentChanges) {
  const Transform& transform = *r.transform;
  // Every call leaves `shapeInputs` with the count it was given.
  if (r.shapeInputs.parentChanges != parentChanges) r.atRoot = !transform.parent();
  const std::uint64_t poseChanges =
      r.atRoot ? transform.localPoseChanges() : transform.worldPoseChanges();
  const ShapeInputs inputs = ColliderGeometry::InputsOf(*r.collider, poseChanges, parentChanges);
  // A remembered failure is returned as well, so a faulty collider left alone costs no new
  // computation.
  if (inputs == r.shapeInputs) return r.computedOk;
  r.shapeInputs = inputs;
  const bool wasOk = r.computedOk;
  std::string problem;
  r.computedOk =
      ColliderGeometry::Compute(*r.collider, transform, r.atRoot, r.computedShape, problem);
  // While a shape stays valid `problem` is already empty. A recovery falls through and empties it,
  // so the same fault is logged again if it comes back.
  if (r.computedOk && wasOk) return true;
  if (!r.computedOk && problem != r.problem)
    Debug::LogError("{} on '{}': {}; it takes no part in physics until fixed", r.collider->type().name,
                    r.collider->name(), problem);
  r.problem = std::move(problem);
  return r.computedOk;
}

// Runs before the Box2D step. A solid collider that became a trigger, or lost its valid shape, is
// not fresh and gives up its fixture or own body here.
void PhysicsModule::PlaceFixtures(float dt) {
  const std::uint64_t parentChanges = Transform::parentChanges();
  for (ColliderRecord& r : records_.colliders) {
    if (!r.collider) continue;
    r.fixtureShapeFresh = false;
    if (r.trigger && !r.fixture && !r.ownBody) continue;  // triggers never reach Box2D
    r.fixtureShapeFresh = !r.trigger && Reshape(r, parentChanges);
    if (r.fixtureShapeFresh) {
      bodies_.PlaceFixture(records_, r, r.computedShape, dt);
      r.fixtureShape = r.computedShape;
    } else if (r.fixture || r.ownBody) {
      bodies_.DropFixture(records_, r);
    }
  }
}

bool PhysicsModule::StillInPlace(const ColliderRecord& r) const {
  if (!r.fixtureShapeFresh) return false;
  if (!r.owner) return true;  // the step moves only Rigidbodies and what hangs below them
  // A body at the root cannot have been carried by another one.
  const BodyRecord& owner = records_.bodies[static_cast<std::size_t>(r.owner->slot_)];
  // A body below a parent is not trusted even if it did not move itself, since the step may have
  // moved the parent; its colliders go through Reshape again.
  return !owner.movedInStep && !r.owner->transform().parent();
}

// Covers solid colliders as well as triggers, and runs after the write-back so that shapes follow
// the moved transforms. A collider with no valid shape is taken out of the overlaps.
void PhysicsModule::UpdateTriggerShapes() {
  const std::uint64_t parentChanges = Transform::parentChanges();
  auto& cs = records_.colliders;
  overlaps_.Begin(cs.size());
  for (std::size_t i = 0; i < cs.size(); ++i) {
    ColliderRecord& r = cs[i];
    if (!r.collider) continue;
    const bool inPlace = StillInPlace(r);
    if (!inPlace && !Reshape(r, parentChanges)) {
      overlaps_.Remove(r);
      continue;
    }
    const PlanarShape& shape = inPlace ? r.fixtureShape : r.computedShape;
    // Without pairs at the last update the receivers need not be searched.
    if (r.pairCount > 0) RefreshWantsStay(r);
    if (!r.hasShape || !(shape == r.shape)) TriggerOverlaps::Place(r, shape);
    overlaps_.Offer(r, static_cast<int>(i));
  }
}

// Lists the interpolated bodies by depth: 0 for one on a root object, 2 for one with a parent and
// a grandparent. Bodies of equal depth keep their slot order.
void PhysicsModule::OrderInterpolated() {
  interpolated_.clear();
  for (BodyRecord& rec : records_.bodies)
    if (rec.rigidbody && rec.rigidbody->interpolate) interpolated_.push_back({rec.rigidbody, 0, false});
  if (interpolated_.empty()) return;
  for (InterpolatedBody& body : interpolated_)
    for (const Transform* t = body.rigidbody->transform().parent(); t; t = t->parent()) ++body.depth;
  // Parents first: placing a parent moves its children, so a child is placed after it.
  std::stable_sort(interpolated_.begin(), interpolated_.end(),
                   [](const InterpolatedBody& a, const InterpolatedBody& b) { return a.depth < b.depth; });
  // Whether each is where the physics module left it is read before any of them moves.
  for (InterpolatedBody& body : interpolated_) body.untouched = body.rigidbody->AtExpectedPose();
}

void PhysicsModule::BeginFrame() {
  OrderInterpolated();
  for (InterpolatedBody& body : interpolated_) {
    Rigidbody& rb = *body.rigidbody;
    if (!rb.drawn_) continue;
    rb.drawn_ = false;
    // Moved by code since it was drawn: that move stands, and teleports the body as usual.
    if (!body.untouched) continue;
    rb.transform().SetPosition(rb.stepToPosition_);
    rb.transform().SetRotation(rb.stepToRotation_);
    // Notes the pose as the module's own, so that the next AtExpectedPose check does not take this
    // move for one made by code.
    rb.ExpectCurrentPose();
  }
}

void PhysicsModule::AfterFixedSteps() {
  const float f = Time::fixedStepFraction();
  OrderInterpolated();
  for (InterpolatedBody& body : interpolated_) {
    Rigidbody& rb = *body.rigidbody;
    if (!rb.stepped_) continue;
    // Moved by code since the last step: drawn where it was put until the next step.
    if (!body.untouched) {
      rb.stepped_ = false;
      continue;
    }
    Transform& t = rb.transform();
    t.SetPosition(glm::mix(rb.stepFromPosition_, rb.stepToPosition_, f));
    t.SetRotation(glm::slerp(rb.stepFromRotation_, rb.stepToRotation_, f));
    rb.ExpectCurrentPose();
    rb.drawn_ = true;
  }
}

// Brackets the step with pose readings. When several steps run in one frame each overwrites the
// last, leaving the final pair for drawing.
void PhysicsModule::FixedStep(float dt) {
  for (BodyRecord& rec : records_.bodies)
    if (Rigidbody* rb = rec.rigidbody; rb && rb->interpolate) {
      rb->stepFromPosition_ = rb->transform().position();
      rb->stepFromRotation_ = rb->transform().rotation();
    }
  StepBodies(dt);
  for (BodyRecord& rec : records_.bodies)
    if (Rigidbody* rb = rec.rigidbody; rb && rb->interpolate) {
      rb->stepToPosition_ = rb->transform().position();
      rb->stepToRotation_ = rb->transform().rotation();
      rb->ExpectCurrentPose();
      rb->stepped_ = true;
    }
}

void PhysicsModule::StepBodies(float dt) {
  ResolveOwners();
  bodies_.PrepareBodies(records_, dt);
  PlaceFixtures(dt);
  bodies_.UpdateMasses(records_);
  bodies_.Step(dt);
  bodies_.WriteBack(records_);
  UpdateTriggerShapes();
  overlaps_.Update(records_);
  Dispatch();
}

// Holds while both colliders exist under the registration the event noted. One noted as 7, then
// disabled and enabled again, carries a higher number, so the old event no longer counts.
bool PhysicsModule::StillPaired(const TriggerEvent& e) {
  const Collider* a = e.a.get();
  const Collider* b = e.b.get();
  return a && b && a->registration_ == e.registrationA && b->registration_ == e.registrationB;
}

// Walks the live component lists, so `visit` must not add or remove components; Deliver therefore
// just collects pointers here.
template <class Visit>
void PhysicsModule::ForEachReceiver(const Collider& collider, Visit visit) const {
  const GameObject& object = collider.gameObject();
  for (const auto& c : object.components()) visit(*c);
  const Rigidbody* owner = OwnerOf(collider);
  if (owner && &owner->gameObject() != &object)
    for (const auto& c : owner->gameObject().components()) visit(*c);
}

void PhysicsModule::RefreshWantsStay(ColliderRecord& r) const {
  const std::uint32_t version = r.collider->gameObject().componentsVersion();
  const std::uint32_t ownerVersion = r.owner ? r.owner->gameObject().componentsVersion() : 0;
  // The cached answer holds while the owner and both component lists are unchanged; a missing
  // owner counts as version 0.
  if (r.stayKnown && r.stayOwner == r.owner && r.stayVersion == version &&
      r.stayOwnerVersion == ownerVersion)
    return;
  bool wants = false;
  ForEachReceiver(*r.collider, [&](const Component& c) { wants = wants || c.type().triggerStay; });
  r.wantsStay = wants;
  r.stayOwner = r.owner;
  r.stayVersion = version;
  r.stayOwnerVersion = ownerVersion;
  r.stayKnown = true;
}

// Tells one side of the pair about the other. `receivers_` is shared scratch, so one delivery must
// finish before another starts.
void PhysicsModule::Deliver(const TriggerEvent& e, bool toA) {
  Collider& self = toA ? *e.a : *e.b;
  Collider& other = toA ? *e.b : *e.a;
  receivers_.clear();
  ForEachReceiver(self, [&](Component& c) { receivers_.push_back(&c); });
  // A callback may add, remove or destroy components: walk the list as it was and recheck each
  // one; destroyed components keep their memory until the dispatch scope ends.
  for (Component* c : receivers_) {
    // Once a callback has removed either collider, the remaining receivers are not told, whatever
    // the phase.
    if (!StillPaired(e)) return;
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (e.phase == TriggerPhase::Stay && !c->type().triggerStay) continue;
    CallbackGuard::Run(c, [&] {
      switch (e.phase) {
        case TriggerPhase::Enter: c->OnTriggerEnter(other); break;
        case TriggerPhase::Stay: c->OnTriggerStay(other); break;
        case TriggerPhase::Exit: c->OnTriggerExit(other); break;
      }
    });
  }
}

void PhysicsModule::Dispatch() {
  // The events' buffer is kept from step to step, so a warm park allocates nothing here.
  std::vector<TriggerEvent> events = std::move(spareEvents_);
  overlaps_.TakeEvents(events);
  if (events.empty()) {
    spareEvents_ = std::move(events);
    return;
  }
  // Objects destroyed by a callback keep their memory until the dispatch is over.
  Lifecycle::CallbackScope scope;
  for (const TriggerEvent& e : events) {
    if (!StillPaired(e)) continue;
    Deliver(e, true);
    // The first side's callbacks may have ended the pair, so it is checked again before the second
    // side hears of it.
    if (StillPaired(e)) Deliver(e, false);
  }
  events.clear();
  spareEvents_ = std::move(events);
}

}  // namespace engine
