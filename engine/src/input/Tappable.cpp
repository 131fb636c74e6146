/*
 * Finds the tappable sphere a world ray meets first. Raycast gives the distance to one sphere, and
 * FindNearest compares it over the active tappables of the loaded scenes and the persistent one.
 */
#include "engine/input/Tappable.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "input/WorldTapModule.hpp"

namespace engine {

void Tappable::Fields(FieldList& f) {
  Behaviour::Fields(f);
  f("center", &Tappable::center)("radius", &Tappable::radius)("onTap", &Tappable::onTap);
}

// Taps only need watching once something can be tapped.
void Tappable::OnEnable() { WorldTapModule::Get(); }

// `direction` must have length one, since the quadratic term is left out. From (0, 0, -5) along +z
// to a unit sphere at the origin, b is -5 and disc 1, so the hit is at 4.
float Tappable::Raycast(glm::vec3 origin, glm::vec3 direction) const {
  const glm::vec3 scale = glm::abs(transform().lossyScale());
  const float r = radius * std::max({scale.x, scale.y, scale.z});
  const glm::vec3 c = transform().TransformPoint(center);
  const glm::vec3 oc = origin - c;
  const float b = glm::dot(oc, direction);
  const float disc = b * b - (glm::dot(oc, oc) - r * r);
  if (disc < 0.0f) return -1.0f;
  const float root = std::sqrt(disc);
  const float nearHit = -b - root, farHit = -b + root;
  if (farHit < 0.0f) return -1.0f;
  // Inside the sphere the near hit is negative and is reported as 0.
  return std::max(nearHit, 0.0f);
}

namespace WorldTaps {

void SetScreenRay(ScreenRay screenRay) { WorldTapModule::Get().screenRay = std::move(screenRay); }

Tappable* FindNearest(glm::vec3 origin, glm::vec3 direction) {
  // Written as a negation so that a NaN length is refused too.
  if (!(glm::length(direction) > 1e-9f)) return nullptr;
  direction = glm::normalize(direction);
  Tappable* best = nullptr;
  float bestDistance = 0.0f;
  std::vector<Scene*> scenes = Scene::Loaded();
  scenes.push_back(&Scene::Persistent());
  for (Scene* scene : scenes)
    for (GameObject* root : scene->GetRootGameObjects())
      for (Tappable* t : root->GetComponentsInChildren<Tappable>()) {
        if (!t->isActiveAndEnabled()) continue;
        const float d = t->Raycast(origin, direction);
        if (d >= 0.0f && (!best || d < bestDistance)) {
          best = t;
          bestDistance = d;
        }
      }
  return best;
}

}  // namespace WorldTaps
}  // namespace engine
