#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/NavObstacle.hpp"
#include "engine/nav/NavWalkable.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "support/EngineFixture.hpp"

namespace testing_support {

/// The physics step the agents move by.
inline constexpr float kStep = engine::Time::fixedDeltaTime;

/// Builds navigation scenes in code: a square park of ground, box obstacles and agents.
class NavTest : public EngineTest {
protected:
  static engine::NavWalkable& Ground(float side, glm::vec3 centre = glm::vec3(0.0f)) {
    auto& o = engine::GameObject::Create("Ground");
    o.transform().SetPosition(centre);
    auto& w = o.AddComponent<engine::NavWalkable>();
    w.size = glm::vec2(side);
    return w;
  }
  /// An axis-aligned box footprint of `size` metres (x, z) at `centre`; created inactive when
  /// `active` is false, as a pen waiting to grow out of the ground.
  static engine::GameObject& Wall(glm::vec3 centre, glm::vec2 size, bool active = true) {
    auto& o = engine::GameObject::Create("Wall");
    o.SetActive(active);
    o.transform().SetPosition(centre);
    o.AddComponent<engine::NavObstacle>().size = glm::vec3(size.x, 1.0f, size.y);
    return o;
  }
  static engine::NavMeshAgent& Agent(glm::vec3 at, float speed = 3.5f) {
    auto& o = engine::GameObject::Create("Walker");
    o.transform().SetPosition(at);
    auto& a = o.AddComponent<engine::NavMeshAgent>();
    a.speed = speed;
    return a;
  }
  static float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
  /// Metres along the navmesh path from `from` to `to`; -1 without one.
  static float PathLength(glm::vec3 from, glm::vec3 to) {
    std::vector<glm::vec3> corners;
    if (!engine::NavMesh::CalculatePath(from, to, corners)) return -1.0f;
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) length += Flat(corners[i - 1], corners[i]);
    return length;
  }
};

}  // namespace testing_support
