/*
 * Tops up the spawner's children to a set maximum, once in Awake and again whenever the timer runs
 * out.
 */
#include "animals/AnimalSpawner.hpp"

#include "animals/AnimalAI.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"

namespace menagerie {

void AnimalSpawner::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("animalAI", &AnimalSpawner::animalAI, engine::kRequired)("maxAnimalOnSpawner", &AnimalSpawner::maxAnimalOnSpawner);
}

void AnimalSpawner::Awake() {
  KLBehaviour::Awake();
  Spawn();
  timer = kRefillSeconds;
}

void AnimalSpawner::Update() {
  timer -= engine::Time::deltaTime();
  if (timer > 0.0f) return;
  Spawn();
  // The timer restarts at the full interval and overshoot is not carried over, so one very long
  // frame causes a single refill.
  timer = kRefillSeconds;
}

void AnimalSpawner::Spawn() {
  _animalAis.clear();
  // Every child takes an entry, even one without an AnimalAI, so the list's size equals the child
  // count. With a maximum of 5 and three children, the loop below creates two.
  for (std::size_t i = 0; i < transform().childCount(); ++i)
    _animalAis.emplace_back(transform().GetChild(i).GetComponent<AnimalAI>());
  if (!animalAI) return;
  for (int i = static_cast<int>(_animalAis.size()); i < maxAnimalOnSpawner; ++i)
    engine::Instantiate(animalAI->gameObject(), RandomSpherePos(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
}

glm::vec3 AnimalSpawner::RandomSpherePos() const {
  const glm::vec3 point = engine::Random::insideUnitSphere();
  const glm::vec3 at = transform().position();
  // The point's height is dropped, which flattens the sphere onto the ground and makes places near
  // the spawner more likely than the rim.
  return {at.x + kSpawnRadius * point.x, 0.0f, at.z + kSpawnRadius * point.z};
}

}  // namespace menagerie
