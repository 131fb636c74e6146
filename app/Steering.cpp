#include "Steering.hpp"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/input/Input.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/GameObject.hpp"

namespace menagerie {
namespace {
// Below this share of a direction the key stays up, so a goal straight ahead is not zigzagged to.
constexpr float kDeflection = 0.38f;
// Ground speed below which the mover counts as not getting anywhere, units a second.
constexpr float kStuckSpeed = 0.5f;
// A path corner this close counts as passed.
constexpr float kCornerReached = 0.4f;
}  // namespace

bool Steering::Toward(glm::vec3 from, glm::vec3 goal, float near) {
  glm::vec3 to = goal - from;
  to.y = 0.0f;
  glm::vec3 moved = from - last_;
  moved.y = 0.0f;
  last_ = from;
  if (glm::length(to) < near) {
    stuckFor_ = 0.0f;
    sidestepLeft_ = 0.0f;
    Release();
    return true;
  }
  if (sidestepLeft_ > 0.0f) {
    sidestepLeft_ -= frameSeconds_;
    Press(glm::normalize(glm::vec3(-to.z, 0.0f, to.x)) * side_);
    return false;
  }
  stuckFor_ = glm::length(moved) < kStuckSpeed * frameSeconds_ ? stuckFor_ + frameSeconds_ : 0.0f;
  if (stuckFor_ > kStuckSeconds) {
    stuckFor_ = 0.0f;
    sidestepLeft_ = kSidestepSeconds;
    side_ = -side_;
  }
  Press(Waypoint(from, goal) - from);
  return false;
}

glm::vec3 Steering::Waypoint(glm::vec3 from, glm::vec3 goal) {
  pathAge_ += frameSeconds_;
  if (pathAge_ >= kPathSeconds || glm::distance(goal, pathGoal_) > kGoalMoved) {
    pathAge_ = 0.0f;
    pathGoal_ = goal;
    corner_ = 1;
    if (!engine::NavMesh::CalculatePath(from, goal, corners_)) corners_.clear();
  }
  // The corners in turn, then the goal itself: the path ends where the mesh ends, and a pen or
  // a zone's middle may lie past that.
  for (; corner_ < corners_.size(); ++corner_) {
    glm::vec3 to = corners_[corner_] - from;
    to.y = 0.0f;
    if (glm::length(to) > kCornerReached) return corners_[corner_];
  }
  return goal;
}

void Steering::Press(glm::vec3 direction) const {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  glm::vec3 forward = camera->transform().forward();
  forward.y = 0.0f;
  if (glm::length(forward) < 1e-4f) forward = {0.0f, 0.0f, 1.0f};
  forward = glm::normalize(forward);
  const glm::vec3 right(forward.z, 0.0f, -forward.x);
  direction.y = 0.0f;
  if (glm::length(direction) < 1e-4f) return;
  const glm::vec2 want = glm::normalize(glm::vec2(glm::dot(direction, right), glm::dot(direction, forward)));
  engine::Input::InjectKey(engine::Key::D, want.x > kDeflection);
  engine::Input::InjectKey(engine::Key::A, want.x < -kDeflection);
  engine::Input::InjectKey(engine::Key::W, want.y > kDeflection);
  engine::Input::InjectKey(engine::Key::S, want.y < -kDeflection);
}

void Steering::Release() const {
  for (engine::Key key : {engine::Key::W, engine::Key::A, engine::Key::S, engine::Key::D})
    engine::Input::InjectKey(key, false);
}

}  // namespace menagerie
