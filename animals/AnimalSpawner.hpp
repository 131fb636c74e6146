#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "core/KLBehaviour.hpp"

namespace menagerie {

class AnimalAI;

/// Keeps maxAnimalOnSpawner animals of one template around it, as its children: it refills at
/// creation and then every 10 seconds. Carried animals stay its children and count; only those
/// released into a pen stop counting.
class AnimalSpawner : public KLBehaviour {
public:
  engine::Ref<AnimalAI> animalAI;
  int maxAnimalOnSpawner = 0;
  /// Seconds until the next refill.
  float timer = 0.0f;

  static constexpr float kRefillSeconds = 10.0f;
  /// Animals appear within this many metres of the spawner, at world height 0.
  static constexpr float kSpawnRadius = 13.0f;

  static void Fields(engine::FieldList& f);

  /// Creates as many animals as the spawner's children fall short of its maximum.
  void Spawn();
  glm::vec3 RandomSpherePos() const;

  void Awake() override;
  void Update() override;

private:
  std::vector<engine::Ref<AnimalAI>> _animalAis;
};

}  // namespace menagerie
