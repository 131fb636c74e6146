#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/EngineModule.hpp"
#include "physics/BodyWorld.hpp"
#include "physics/ColliderQueries.hpp"
#include "physics/PhysicsRecords.hpp"
#include "physics/TriggerOverlaps.hpp"

namespace engine {

class Collider;
class Component;
class GameObject;
class Rigidbody;

/// Physics' part of the frame loop, once per fixed step after navigation: transforms to bodies,
/// the Box2D step, dynamic bodies back to transforms, the trigger overlap update, then the trigger
/// callbacks. All physics state lives here, so Application::Reset takes it all away.
class PhysicsModule final : public EngineModule {
public:

  /// The module, created and added to the application on first use.
  static PhysicsModule& Get();
  /// The module if it exists (components leaving after a Reset find none).
  static PhysicsModule* Find() { return Modules::Find<PhysicsModule>(); }

  ModuleOrder order() const override { return ModuleOrder::Physics; }
  /// Puts interpolated bodies back on their last fixed-step pose before the frame's fixed steps.
  void BeginFrame() override;
  void FixedStep(float dt) override;
  /// Draws interpolated bodies between their last two fixed-step poses.
  void AfterFixedSteps() override;

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& rigidbody);
  void RemoveBody(Rigidbody& rigidbody);
  Rigidbody* OwnerOf(const Collider& collider) const;
  /// Physics' queries over the colliders as of the last step.
  ColliderQueries Queries() const { return {records_, overlaps_}; }
  Collider* ColliderAt(int slot) const { return records_.colliders[static_cast<std::size_t>(slot)].collider; }

private:
  /// The nearest enabled Rigidbody on the collider's object or above it.
  static Rigidbody* FindOwner(const Collider& collider);
  void ResolveOwners();
  /// One fixed step of bodies, fixtures and trigger pairs.
  void StepBodies(float dt);
  /// Brings the record's `computedShape` up to date with the collider's shape now; false (logged
  /// once per distinct fault) when it makes none. `parentChanges` is Transform's count.
  static bool Reshape(ColliderRecord& record, std::uint64_t parentChanges);
  void PlaceFixtures(float dt);
  /// Places every collider's shape for the overlap update and offers it there.
  void UpdateTriggerShapes();
  /// Whether the shape its fixture got before the Box2D step still holds after it.
  bool StillInPlace(const ColliderRecord& record) const;
  void Dispatch();
  /// Calls `visit` with each component told of the collider's trigger pairs: those of its object,
  /// then those of its Rigidbody's object when that is another.
  template <class Visit>
  void ForEachReceiver(const Collider& collider, Visit visit) const;
  /// Whether any of those overrides OnTriggerStay, so pairs of other colliders queue no stays;
  /// worked out again only when the components or the owner changed.
  void RefreshWantsStay(ColliderRecord& record) const;
  void Deliver(const TriggerEvent& event, bool toA);
  static bool StillPaired(const TriggerEvent& event);

  PhysicsRecords records_;
  BodyWorld bodies_;
  TriggerOverlaps overlaps_;
  std::vector<Component*> receivers_;  // scratch of one delivery
  /// Bodies drawn between steps, parents before children, for one pass (reused every frame).
  struct InterpolatedBody {
    Rigidbody* rigidbody;
    int depth;
    bool untouched;
  };
  std::vector<InterpolatedBody> interpolated_;
  void OrderInterpolated();
  std::vector<TriggerEvent> spareEvents_;
  std::uint64_t nextRegistration_ = 1;
  std::uint64_t bodyChanges_ = 0;  // Rigidbodies added and removed
};

}  // namespace engine
