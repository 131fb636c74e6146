#pragma once
#include <glm/glm.hpp>

#include "engine/render/Ray.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

/// A perspective camera looking along its object's forward axis (+Z), with its right axis (+X)
/// to the right of the screen and its up axis (+Y) up. The frame is drawn through
/// Camera::main(); its viewport is the whole screen (Application::screenWidth x screenHeight
/// pixels). The object's scale is ignored.
///
/// Screen points are in pixels from the top-left corner, y down; their z is the distance in
/// metres in front of the camera, measured along its forward axis (negative behind it).
class Camera : public Behaviour {
public:
  /// Vertical field of view in degrees; the horizontal one follows from the screen's aspect.
  float fieldOfView = 60.0f;
  /// Metres; nothing nearer than nearClipPlane or farther than farClipPlane is drawn.
  float nearClipPlane = 0.3f;
  float farClipPlane = 500.0f;
  /// Linear RGB of the empty background (alpha unused).
  glm::vec4 clearColor{0.32f, 0.62f, 0.90f, 1.0f};

  /// The first enabled camera tagged "MainCamera", else the first enabled camera (in the order
  /// they were enabled), else nullptr. Valid for the current frame only.
  static Camera* main();

  /// Screen width over height.
  static float aspect();
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;

  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  /// The ray from the near plane through the screen point, away from the camera.
  Ray ScreenPointToRay(glm::vec2 screen) const;

  void OnEnable() override;
  void OnDisable() override;

  static void Fields(FieldList& f) {
    Behaviour::Fields(f);
    f("fieldOfView", &Camera::fieldOfView)("nearClipPlane", &Camera::nearClipPlane)(
        "farClipPlane", &Camera::farClipPlane)("clearColor", &Camera::clearColor);
  }

private:
  // Half extents of the view at one metre in front of the camera.
  glm::vec2 HalfViewAtOneMetre() const;
};

}  // namespace engine
