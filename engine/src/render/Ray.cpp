/*
 * Ray tests against a level plane, a sphere and a turned box, giving the distance along the ray to
 * the first hit or nullopt on a miss. The tests share one helper that normalises the direction, so
 * distances come out in world units whatever its length, and a zero or non-finite direction counts
 * as a miss. A ray that starts inside a sphere or box hits it at distance 0.
 */
#include "engine/render/Ray.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

bool Direction(const Ray& ray, glm::vec3& unit) {
  const float length = glm::length(ray.direction);
  if (!(length > 1e-9f) || !std::isfinite(length)) return false;
  unit = ray.direction / length;
  return true;
}

}  // namespace

std::optional<float> IntersectGround(const Ray& ray, float height) {
  glm::vec3 d;
  if (!Direction(ray, d) || std::abs(d.y) < 1e-7f) return std::nullopt;
  const float t = (height - ray.origin.y) / d.y;
  if (t < 0.0f) return std::nullopt;
  return t;
}

std::optional<float> IntersectSphere(const Ray& ray, glm::vec3 centre, float radius) {
  glm::vec3 d;
  if (!Direction(ray, d) || !(radius > 0.0f)) return std::nullopt;
  const glm::vec3 toOrigin = ray.origin - centre;
  const float c = glm::dot(toOrigin, toOrigin) - radius * radius;
  if (c <= 0.0f) return 0.0f;
  const float b = glm::dot(toOrigin, d);
  const float discriminant = b * b - c;
  // Outside the sphere, b > 0 means its centre lies behind the origin. From 5 units before a
  // sphere of radius 1: b = -5, c = 24, discriminant 1, hit at 4.
  if (b > 0.0f || discriminant < 0.0f) return std::nullopt;
  return -b - std::sqrt(discriminant);
}

std::optional<float> IntersectBox(const Ray& ray, glm::vec3 centre, glm::vec3 size,
                                  glm::quat rotation) {
  glm::vec3 d;
  if (!Direction(ray, d)) return std::nullopt;
  // Slab test in the box's own frame, where it is axis-aligned.
  const glm::quat toBox = glm::inverse(glm::normalize(rotation));
  const glm::vec3 origin = toBox * (ray.origin - centre);
  const glm::vec3 dir = toBox * d;
  const glm::vec3 half = glm::abs(size) * 0.5f;
  float enter = 0.0f;
  float exit = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to this pair of faces cannot cross them, so it misses unless it starts
    // between them; dividing by dir here could give NaN.
    if (std::abs(dir[axis]) < 1e-9f) {
      if (std::abs(origin[axis]) > half[axis]) return std::nullopt;
      continue;
    }
    float t0 = (-half[axis] - origin[axis]) / dir[axis];
    float t1 = (half[axis] - origin[axis]) / dir[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    if (enter > exit) return std::nullopt;
  }
  return enter;
}

}  // namespace engine
