#pragma once
#include <box2d/b2_world.h>

#include <vector>

#include "physics/PhysicsRecords.hpp"

namespace engine {

/// The Box2D world behind the solid collisions: one body per enabled Rigidbody (except kinematic
/// ones made of triggers alone, which are moved here without Box2D), one body of its own
/// per solid collider without one (static until code first moves it, then kinematic), fixtures for
/// the solid colliders. Bodies at rest that nothing touches sleep: Box2D skips them until a
/// contact, a teleport, a velocity, a force or a move wakes them. Bodies and fixtures are made and
/// removed only here, between steps, never from inside Box2D.
class BodyWorld {
public:
  BodyWorld();

  /// Makes missing bodies and hands each body its Rigidbody's settings, teleports, velocity,
  /// force and pending moves, for a step of `dt` seconds.
  void PrepareBodies(PhysicsRecords& records, float dt);
  /// Gives a solid collider the fixture for its world `shape` on its owner's body, or on a body of
  /// its own that sweeps there during the coming step of `dt` seconds.
  void PlaceFixture(PhysicsRecords& records, ColliderRecord& record, const PlanarShape& shape,
                    float dt);
  /// Removes a collider's fixture (and its own body).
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
  /// Asleep, with nothing asked of it and its transform and settings as they were.
  static bool Untouched(const BodyRecord& record);
  /// Moves a kinematic body that has no Box2D body, as Box2D would, in WriteBack.
  static void PrepareWithoutBody(BodyRecord& record, float dt);
  /// Logs bad mass and drag once; the drag to use.
  static float CheckSettings(BodyRecord& record);
  /// Puts the Rigidbody's transform where the step took its body; false when it did not move.
  static bool MoveTransform(BodyRecord& record, const Pose2& after);
  BodyRecord* OwnerRecord(PhysicsRecords& records, const ColliderRecord& record);
  /// Takes a collider's own body to its moved `shape`: made kinematic, it sweeps there during the
  /// coming step, pushing what it walks into as a kinematic Rigidbody would.
  void MoveOwnBody(ColliderRecord& record, const PlanarShape& shape, float dt);

  b2World world_;
  std::vector<b2Body*> sweeping_;  // own bodies moving in this step; stopped after it
};

}  // namespace engine
