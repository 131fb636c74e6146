#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

namespace engine {

/// A half-line in world space (metres). `direction` is unit length when made by the camera;
/// the intersection helpers normalise it themselves, so their distances are always metres.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};

  glm::vec3 GetPoint(float distance) const { return origin + glm::normalize(direction) * distance; }
};

/// Distance along the ray to the horizontal plane y = `height`; none when the ray runs parallel
/// to it, points away from it, or has no direction.
std::optional<float> IntersectGround(const Ray& ray, float height = 0.0f);

/// Distance to the first point of the sphere ahead of the origin; 0 when the origin is inside.
std::optional<float> IntersectSphere(const Ray& ray, glm::vec3 centre, float radius);

/// Distance to the first point of the box (full extents `size`, turned by `rotation` about its
/// centre) ahead of the origin; 0 when the origin is inside.
std::optional<float> IntersectBox(const Ray& ray, glm::vec3 centre, glm::vec3 size,
                                  glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

}  // namespace engine
