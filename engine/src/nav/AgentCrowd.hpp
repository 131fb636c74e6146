#pragma once
#include <DetourCrowd.h>

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class NavMeshAgent;
class NavMeshTiles;

/// The DetourCrowd behind the enabled NavMeshAgents: places them on the navmesh, hands them their
/// destinations, steps them and writes the results back to their transforms. The crowd is sized
/// for the agents present and recreated larger when they outgrow it.
class AgentCrowd {
public:
  explicit AgentCrowd(const NavMeshTiles& tiles) : tiles_(tiles) {}
  ~AgentCrowd();
  AgentCrowd(const AgentCrowd&) = delete;
  AgentCrowd& operator=(const AgentCrowd&) = delete;

  /// The agent stays registered between its OnEnable and OnDisable; it is placed on the navmesh
  /// at the next Sync.
  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  std::size_t agentCount() const { return agents_.size(); }

  /// Drops the crowd and builds a new one on the current navmesh (after a bake), placing every
  /// agent again and handing back their destinations.
  void Rebuild();
  /// Places the agents added since the last call.
  void PlacePending();
  /// One navigation step of `dt` seconds for every agent.
  void Step(float dt);

  bool SetDestination(NavMeshAgent& agent, glm::vec3 target);
  bool Warp(NavMeshAgent& agent, glm::vec3 position);
  void ResetPath(NavMeshAgent& agent);
  float RemainingDistance(const NavMeshAgent& agent) const;

private:
  bool Create(int capacity);
  void Place(NavMeshAgent& agent, glm::vec3 position);
  void Unplace(NavMeshAgent& agent);
  bool RequestTarget(NavMeshAgent& agent);
  void Prepare(NavMeshAgent& agent);
  void ReadBack(NavMeshAgent& agent, float dt);
  void Stop(NavMeshAgent& agent);
  dtCrowdAgentParams ParamsFor(NavMeshAgent& agent) const;

  const NavMeshTiles& tiles_;
  dtCrowd* crowd_ = nullptr;
  int capacity_ = 0;
  float maxRadius_ = 0.0f;
  std::vector<NavMeshAgent*> agents_;
  bool anyPending_ = false;
};

}  // namespace engine
