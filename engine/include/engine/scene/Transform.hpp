#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <cstdint>

#include "engine/scene/Component.hpp"

namespace engine {

/// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy
/// (parent, ordered children). Every GameObject has exactly one, created with it. Units are metres
/// and degrees for Euler angles; y is up and the park lies in the plane y = 0.
class Transform final : public Component {
public:
  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    ++localChanges_;
  }
  void SetLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    ++localChanges_;
  }
  void SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    ++localChanges_;
  }

  glm::vec3 position() const;
  glm::quat rotation() const;
  /// World scale as the product of the scales up the hierarchy (rotation ignored).
  glm::vec3 lossyScale() const;
  void SetPosition(glm::vec3 worldPosition);
  void SetRotation(glm::quat worldRotation);

  /// Euler angles in degrees, applied in the order z, x, y (yaw last).
  glm::vec3 eulerAngles() const { return ToEuler(rotation()); }
  glm::vec3 localEulerAngles() const { return ToEuler(localRotation_); }
  void SetEulerAngles(glm::vec3 degrees) { SetRotation(FromEuler(degrees)); }
  void SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }
  static glm::quat FromEuler(glm::vec3 degrees);
  static glm::vec3 ToEuler(glm::quat rotation);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 localToWorldMatrix() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }
  void Translate(glm::vec3 worldOffset) { SetPosition(position() + worldOffset); }
  /// Turns the object so its forward axis points at `worldPoint` (up stays +y).
  void LookAt(glm::vec3 worldPoint);

  Transform* parent() const;
  std::size_t childCount() const;
  Transform& GetChild(std::size_t index) const;
  /// Direct child by name, or nullptr.
  Transform* Find(std::string_view childName) const;
  std::size_t GetSiblingIndex() const;
  bool IsChildOf(const Transform& ancestor) const;
  /// Moves the object under `parent` (nullptr: a root of its scene). With `worldPositionStays`
  /// the world pose is kept, otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  /// How many times SetParent has moved an object anywhere, so that what is worked out from a
  /// hierarchy can be kept until the next move.
  static std::uint64_t parentChanges();
  /// A count that moves on whenever this object's or an ancestor's local position, rotation or
  /// scale is set (to a new value or not). Together with parentChanges() it tells whether what
  /// was worked out from the world pose and scale can still be used: while neither moves, the
  /// world pose is the same.
  std::uint64_t worldPoseChanges() const;
  /// This object's own part of worldPoseChanges(), which is all of it while it has no parent:
  /// read without a walk up the hierarchy by code that knows it has none.
  std::uint64_t localPoseChanges() const { return localChanges_; }

private:
  friend class GameObject;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  // Only grows, so the sum of the counts up a fixed hierarchy grows whenever one of them does.
  std::uint64_t localChanges_ = 0;
};

}  // namespace engine
