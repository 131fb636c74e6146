/*
 * Converts between world space and screen pixels for one camera, and builds its view and
 * projection matrices. WorldToScreenPoint and ScreenToWorldPoint share the view extent from
 * HalfViewAtOneMetre, so they undo each other for points ahead of the camera: both put pixel (0,
 * 0) at the top left and carry the distance ahead in z. Enabled cameras register with the render
 * module, and main() chooses from that list.
 */
#include "engine/render/Camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {
namespace {

// Degenerate authored values must not turn the view matrices into NaNs.
float SafeFov(float degrees) { return std::clamp(std::isfinite(degrees) ? degrees : 60.0f, 1.0f, 179.0f); }

}  // namespace

Camera* Camera::main() {
  RenderModule* module = RenderModule::Find();
  if (!module) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : module->cameras()) {
    // The first tagged camera wins; without one, the first camera in the module's list stands in.
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::aspect() {
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

void Camera::OnEnable() { RenderModule::Instance().Add(*this); }

void Camera::OnDisable() {
  if (RenderModule* m = RenderModule::Find()) m->Remove(*this);
}

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  const glm::vec3 eye = t.position();
  const glm::quat r = t.rotation();
  // lookAt puts the view's +X on the camera's -X; the flip keeps Transform::right() on the
  // right of the screen, as game code expects when it steers by the camera's axes.
  return glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) *
         glm::lookAt(eye, eye + r * glm::vec3(0, 0, 1), r * glm::vec3(0, 1, 0));
}

glm::mat4 Camera::projectionMatrix() const {
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  // Keeps the far plane beyond the near one, since equal planes would make the perspective divide
  // by zero: 0.1 and 0 become 0.1 and 0.1001.
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  return glm::perspective(glm::radians(SafeFov(fieldOfView)), aspect(), nearPlane, farPlane);
}

glm::vec2 Camera::HalfViewAtOneMetre() const {
  const float halfHeight = std::tan(glm::radians(SafeFov(fieldOfView)) * 0.5f);
  return {halfHeight * aspect(), halfHeight};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  const glm::vec3 v = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1.0f));
  const float depth = -v.z;  // the view looks down -Z
  const glm::vec2 half = HalfViewAtOneMetre();
  // Only the divisor is guarded; the returned z keeps the true depth. A point behind the camera
  // divides by a negative depth and lands mirrored, so x and y mean something only while z is
  // positive.
  const float safeDepth = std::abs(depth) > 1e-6f ? depth : 1e-6f;
  const float ndcX = v.x / (safeDepth * half.x);
  const float ndcY = v.y / (safeDepth * half.y);
  return {(ndcX + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
          (1.0f - ndcY) * 0.5f * static_cast<float>(Screen::height()), depth};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
  const glm::vec2 half = HalfViewAtOneMetre();
  const float ndcX = screen.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f;
  const float ndcY = 1.0f - screen.y / static_cast<float>(Screen::height()) * 2.0f;
  // Forward is +Z in the transform's own space, unlike the view's -Z, so the depth goes in without
  // a sign change.
  const glm::vec3 local(ndcX * half.x * screen.z, ndcY * half.y * screen.z, screen.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  const glm::vec3 nearPoint = ScreenToWorldPoint({screen, nearClipPlane});
  const glm::vec3 farPoint = ScreenToWorldPoint({screen, nearClipPlane + 1.0f});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace engine
