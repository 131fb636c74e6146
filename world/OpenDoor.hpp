#pragma once
#include <glm/glm.hpp>

#include "core/KLBehaviour.hpp"
#include "engine/scene/GameObject.hpp"

namespace menagerie {

/// One leaf of a door that swings away from the keeper: entering its trigger turns the hinge a
/// quarter turn to the side the keeper is not on, leaving it swings it shut.
class OpenDoor : public KLBehaviour {
public:
  static constexpr float OPEN_ANGLE = 90.0f;
  static constexpr float OPEN_DURATION = 0.25f;
  static constexpr float CLOSE_DURATION = 0.15f;

  /// Which leaf of a double door this is; the two leaves swing opposite ways.
  bool rightDoor = false;
  /// The hinge that turns.
  engine::Ref<engine::GameObject> pivot;
  /// Points to one side of the door; the keeper's side is the sign of its dot product with the
  /// keeper's offset from the door.
  glm::vec3 doorVectorDot{0.0f, 0.0f, 1.0f};

  /// The hinge's yaw, in degrees, for a keeper standing at `keeperPosition`.
  float OpenAngleFor(glm::vec3 keeperPosition) const;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Fields(engine::FieldList& f) {
    Behaviour::Fields(f);
    f("rightDoor", &OpenDoor::rightDoor)("pivot", &OpenDoor::pivot)("doorVectorDot",
                                                                      &OpenDoor::doorVectorDot);
  }

private:
  void _Swing(float yawDegrees, float duration);
};

}  // namespace menagerie
