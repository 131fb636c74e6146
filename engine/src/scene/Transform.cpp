/*
 * Stores pose as local position, rotation and scale, and derives world values on demand by walking
 * the `parent_` links of the owning GameObjects, so the getters here cost time in proportion to
 * depth. World setters go the other way: they convert through the parent's current world pose,
 * write the local field and bump a change counter. SetParent ties this together: it records the
 * world pose, moves ownership of the object between child and root lists, rebuilds the local pose
 * under the new parent, then refreshes activation.
 */
#include "engine/scene/Transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "scene/Lifecycle.hpp"

namespace engine {

glm::vec3 Transform::position() const {
  glm::vec3 p = localPosition_;
  for (const GameObject* o = gameObject().parent_; o; o = o->parent_) {
    const Transform& t = *o->transform_;
    // Applies one ancestor's scale, rotation, then offset. Local (1,0,0) under an unrotated parent
    // with scale 2 at (5,0,0) gives (7,0,0).
    p = t.localRotation_ * (t.localScale_ * p) + t.localPosition_;
  }
  return p;
}

glm::quat Transform::rotation() const {
  glm::quat q = localRotation_;
  for (const GameObject* o = gameObject().parent_; o; o = o->parent_) q = o->transform_->localRotation_ * q;
  return q;
}

glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (const GameObject* o = gameObject().parent_; o; o = o->parent_) s *= o->transform_->localScale_;
  return s;
}

// Sums the chain's counters, so a change on an ancestor shows up as well. Reparenting swaps the
// counters being summed and can give an equal total, so parentChanges has to be compared too.
std::uint64_t Transform::worldPoseChanges() const {
  std::uint64_t changes = localChanges_;
  for (const GameObject* o = gameObject().parent_; o; o = o->parent_) changes += o->transform_->localChanges_;
  return changes;
}

void Transform::SetPosition(glm::vec3 worldPosition) {
  const Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
  ++localChanges_;
}

void Transform::SetRotation(glm::quat worldRotation) {
  const Transform* p = parent();
  localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * worldRotation : worldRotation);
  ++localChanges_;
}

glm::quat Transform::FromEuler(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Roll is applied first, then pitch, then yaw; ToEuler decomposes this same order.
  return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::ToEuler(glm::quat rotation) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float m12 = m[2][1];
  float x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
  float y, z;
  if (std::abs(m12) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near straight up or down, yaw and roll turn about the same axis, so roll is set to 0 and yaw
    // carries both: pitch 90, yaw 50, roll 20 reads back as about (90, 30, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float radians) {
    float d = glm::degrees(radians);
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative angle such as -0.0001 has just become 359.9999; report it as 0.
    if (d >= 359.9995f) d = 0.0f;
    return d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(glm::mat4(1.0f), localScale_);
  if (const Transform* p = parent()) return p->localToWorldMatrix() * m;
  return m;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return rotation() * (lossyScale() * local) + position();
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  const glm::vec3 s = lossyScale();
  // An axis with zero scale cannot be inverted; dividing by 1 there avoids infinities and NaN.
  const glm::vec3 safe(s.x != 0.0f ? s.x : 1.0f, s.y != 0.0f ? s.y : 1.0f, s.z != 0.0f ? s.z : 1.0f);
  return (glm::inverse(rotation()) * (world - position())) / safe;
}

void Transform::LookAt(glm::vec3 worldPoint) {
  const glm::vec3 d = worldPoint - position();
  const float length = glm::length(d);
  if (length < 1e-6f) return;
  const glm::vec3 n = d / length;
  const float yaw = glm::degrees(std::atan2(n.x, n.z));
  // Negated because a positive turn about X tips +Z downwards. A point straight along +X gives yaw
  // 90, pitch 0.
  const float pitch = glm::degrees(-std::asin(std::clamp(n.y, -1.0f, 1.0f)));
  SetRotation(FromEuler({pitch, yaw, 0.0f}));
}

Transform* Transform::parent() const {
  GameObject* p = gameObject().parent_;
  return p ? p->transform_ : nullptr;
}

std::size_t Transform::childCount() const { return gameObject().children_.size(); }

Transform& Transform::GetChild(std::size_t index) const {
  return *gameObject().children_.at(index)->transform_;
}

Transform* Transform::Find(std::string_view childName) const {
  for (auto& child : gameObject().children_)
    if (child->IsAlive() && child->name() == childName) return child->transform_;
  return nullptr;
}

std::size_t Transform::GetSiblingIndex() const {
  // A template root has neither parent nor scene; it searches its own children, finds no match and
  // returns 0.
  const GameObject& o = gameObject();
  const auto& siblings = o.parent_ ? o.parent_->children_ : o.scene_ ? o.scene_->roots_
                                                                       : o.children_;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == &o) return i;
  return 0;
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse parenting to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

namespace {
std::uint64_t parentChangeCount = 0;
}  // namespace

std::uint64_t Transform::parentChanges() { return parentChangeCount; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& o = gameObject();
  if (newParent == parent()) return;
  if (newParent && newParent->IsChildOf(*this)) {
    Debug::LogError("Cannot parent '{}' under its own descendant '{}'", o.name(), newParent->name());
    return;
  }
  Scene* targetScene = newParent ? newParent->gameObject().scene_ : o.scene_;
  if (!o.scene_ && !o.parent_) {
    Debug::LogError("'{}' is a template root and cannot be reparented", o.name());
    return;
  }
  if (o.scene_ && !targetScene) {
    Debug::LogError("Cannot parent live object '{}' under template '{}'", o.name(), newParent->name());
    return;
  }
  // Read before the move, since these follow the old parent chain.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();

  auto& from = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &o; });
  if (it == from.end()) return;
  // The list entry owns the object, so ownership is taken out first; erasing it directly would
  // destroy the object.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  ++parentChangeCount;
  if (newParent) {
    o.parent_ = &newParent->gameObject();
    o.parent_->children_.push_back(std::move(owned));
  } else {
    o.parent_ = nullptr;
    targetScene->roots_.push_back(std::move(owned));
  }
  o.SetSceneRecursive(targetScene);

  if (worldPositionStays) {
    // `parent_` already points at the new parent, so these setters convert into its space.
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
    // World scale 6 under a parent scale of 2 becomes local 3; on a zero parent axis the world
    // value is kept as is.
    localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                            ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                            ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    ++localChanges_;
  }
  // Comes last because it can run OnEnable or OnDisable hooks, which then see the finished
  // hierarchy and pose.
  if (o.isLive()) Lifecycle::Get().RefreshActivation(o);
}

}  // namespace engine
