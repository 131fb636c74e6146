#include "physics/PhysicsModule.hpp"

#include "engine/core/Debug.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/GameObject.hpp"
#include "scene/CallbackGuard.hpp"
#include "scene/Lifecycle.hpp"
#include "engine/core/EngineModule.hpp"

namespace engine {
namespace {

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
  collider.slot_ = slot;
  collider.registration_ = nextRegistration_++;
}

void PhysicsModule::RemoveCollider(Collider& collider) {
  const int slot = collider.slot_;
  if (slot < 0) return;
  ColliderRecord& r = records_.colliders[static_cast<std::size_t>(slot)];
  overlaps_.Remove(records_, slot, false);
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
}

void PhysicsModule::RemoveBody(Rigidbody& rigidbody) {
  const int slot = rigidbody.slot_;
  if (slot < 0) return;
  BodyRecord& rec = records_.bodies[static_cast<std::size_t>(slot)];
  for (ColliderRecord& r : records_.colliders) {
    if (r.owner != &rigidbody) continue;
    r.owner = nullptr;  // found again, or left static, at the next step
    r.ownerOnSelf = false;
    r.moved = true;
  }
  bodies_.DestroyBody(records_, rec);
  rec = BodyRecord{};
  records_.freeBodies.push_back(slot);
  rigidbody.slot_ = -1;
}

Rigidbody* PhysicsModule::OwnerOf(const Collider& collider) const {
  if (collider.slot_ < 0) return nullptr;
  return records_.colliders[static_cast<std::size_t>(collider.slot_)].owner;
}

void PhysicsModule::ResolveOwners() {
  for (ColliderRecord& r : records_.colliders) {
    if (!r.collider || r.ownerOnSelf) continue;
    Rigidbody* owner = FindOwner(*r.collider);
    if (owner == r.owner) continue;
    bodies_.DropFixture(records_, r);
    r.owner = owner;
    r.ownerOnSelf = owner && &owner->gameObject() == &r.collider->gameObject();
    r.moved = true;  // the pairs it may form have changed
  }
}

bool PhysicsModule::ShapeOf(ColliderRecord& r, PlanarShape& shape) {
  std::string problem;
  const bool ok = ColliderGeometry::Compute(*r.collider, shape, problem);
  if (!ok && problem != r.problem)
    Debug::LogError("{} on '{}': {}; it takes no part in physics until fixed", r.collider->type().name,
                    r.collider->name(), problem);
  r.problem = std::move(problem);
  return ok;
}

void PhysicsModule::PlaceFixtures() {
  for (ColliderRecord& r : records_.colliders) {
    if (!r.collider) continue;
    PlanarShape shape;
    if (!r.collider->isTrigger && ShapeOf(r, shape)) {
      bodies_.PlaceFixture(records_, r, shape);
    } else if (r.fixture || r.staticBody) {
      bodies_.DropFixture(records_, r);
    }
  }
}

void PhysicsModule::UpdateTriggerShapes() {
  auto& cs = records_.colliders;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    ColliderRecord& r = cs[i];
    if (!r.collider) continue;
    PlanarShape shape;
    if (!ShapeOf(r, shape)) {
      if (r.hasShape) overlaps_.Remove(records_, static_cast<int>(i), true);
      continue;
    }
    const bool trigger = r.collider->isTrigger;
    if (r.moved || !r.hasShape || trigger != r.trigger || !(shape == r.shape)) {
      r.trigger = trigger;
      overlaps_.Place(r, static_cast<int>(i), shape);
    }
  }
}

void PhysicsModule::FixedStep(float dt) {
  ResolveOwners();
  bodies_.PrepareBodies(records_, dt);
  PlaceFixtures();
  bodies_.UpdateMasses(records_);
  bodies_.Step(dt);
  bodies_.WriteBack(records_);
  UpdateTriggerShapes();
  overlaps_.Update(records_);
  Dispatch();
}

bool PhysicsModule::StillPaired(const TriggerEvent& e) {
  const Collider* a = e.a.get();
  const Collider* b = e.b.get();
  return a && b && a->registration_ == e.registrationA && b->registration_ == e.registrationB;
}

void PhysicsModule::Deliver(const TriggerEvent& e, bool toA) {
  Collider& self = toA ? *e.a : *e.b;
  Collider& other = toA ? *e.b : *e.a;
  receivers_.clear();
  GameObject& object = self.gameObject();
  for (const auto& c : object.components()) receivers_.push_back(c.get());
  const Rigidbody* owner = OwnerOf(self);
  if (owner && &owner->gameObject() != &object)
    for (const auto& c : owner->gameObject().components()) receivers_.push_back(c.get());
  // A callback may add, remove or destroy components: walk the list as it was and recheck each
  // one; destroyed components keep their memory until the dispatch scope ends.
  for (Component* c : receivers_) {
    if (!StillPaired(e)) return;
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    CallbackGuard::Run(c, [&] {
      if (e.enter) {
        c->OnTriggerEnter(other);
      } else {
        c->OnTriggerExit(other);
      }
    });
  }
}

void PhysicsModule::Dispatch() {
  std::vector<TriggerEvent> events = overlaps_.TakeEvents();
  if (events.empty()) return;
  // Objects destroyed by a callback keep their memory until the dispatch is over.
  Lifecycle::CallbackScope scope;
  for (const TriggerEvent& e : events) {
    if (!StillPaired(e)) continue;
    Deliver(e, true);
    if (StillPaired(e)) Deliver(e, false);
  }
}

}  // namespace engine
