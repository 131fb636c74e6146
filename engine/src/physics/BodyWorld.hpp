#pragma once
#include <box2d/b2_world.h>

#include "physics/PhysicsRecords.hpp"

namespace engine {

/// The Box2D world behind the solid collisions: one body per enabled Rigidbody, one static body
/// per solid collider without one, fixtures for the solid colliders. Bodies and fixtures are made
/// and removed only here, between steps, never from inside Box2D.
class BodyWorld {
public:
  BodyWorld();

  /// Makes missing bodies and hands each body its Rigidbody's settings, teleports, velocity,
  /// force and pending moves, for a step of `dt` seconds.
  void PrepareBodies(PhysicsRecords& records, float dt);
  /// Gives a solid collider the fixture for its world `shape` on its owner's body (or on a static
  /// body of its own).
  void PlaceFixture(PhysicsRecords& records, ColliderRecord& record, const PlanarShape& shape);
  /// Removes a collider's fixture (and its static body).
  void DropFixture(PhysicsRecords& records, ColliderRecord& record);
  /// Sets the mass of bodies whose fixtures or settings changed.
  void UpdateMasses(PhysicsRecords& records);
  void Step(float dt);
  /// Writes moved bodies back to their transforms and velocities back to their Rigidbodies.
  void WriteBack(PhysicsRecords& records);
  /// Destroys a Rigidbody's body with its fixtures; the colliders' notes of them are cleared.
  void DestroyBody(PhysicsRecords& records, BodyRecord& record);

private:
  void Prepare(BodyRecord& record, float dt);
  BodyRecord* OwnerRecord(PhysicsRecords& records, const ColliderRecord& record);

  b2World world_;
};

}  // namespace engine
