#pragma once
#include <glm/glm.hpp>

#include <functional>

#include "engine/scene/Component.hpp"
#include "engine/scene/SceneEvent.hpp"

namespace engine {

/// Something in the world a tap can land on: a sphere of `radius` metres around `center` (in
/// the object's local space; the radius follows the largest axis of its world scale). A tap
/// calls OnTap, which by default raises onTap; game classes may override it.
class Tappable : public Behaviour {
public:
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  SceneEvent onTap;

  static void Fields(FieldList& f);

  virtual void OnTap() { onTap.Invoke(); }
  /// Distance along the ray (origin in metres, unit direction) to where it enters the sphere,
  /// or a negative number when it misses. A ray starting inside hits at 0.
  float Raycast(glm::vec3 origin, glm::vec3 direction) const;

  void OnEnable() override;
};

/// Taps on the world: a press and release within 0.25 s (real time) and 12 reference pixels
/// (scaled like a canvas matching width and height equally) that did not begin over the UI go,
/// through a ray from the camera, to the nearest enabled Tappable the ray meets.
namespace WorldTaps {

inline constexpr float kMaxSeconds = 0.25f;
inline constexpr float kMaxReferencePixels = 12.0f;

/// Turns a screen pixel (y down) into a world ray (origin, unit direction); false when there is
/// no camera. The app wires the camera here, once; Application::Reset clears it.
using ScreenRay = std::function<bool(glm::vec2 screenPixel, glm::vec3& origin, glm::vec3& direction)>;
void SetScreenRay(ScreenRay screenRay);

/// The nearest active, enabled Tappable in the loaded scenes the ray meets, or null. The
/// direction need not be normalised.
Tappable* FindNearest(glm::vec3 origin, glm::vec3 direction);

}  // namespace WorldTaps
}  // namespace engine
