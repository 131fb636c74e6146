#pragma once
#include <DetourCrowd.h>
#include <DetourPathQueue.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "nav/NavWorkers.hpp"
#include "nav/VelocitySampler.hpp"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

/// The crowd loop: DetourCrowd's agents and steering (path corridors, local boundaries, the
/// sampled-velocity avoidance, a path queue) run by our own step, so that the neighbour search
/// is one grid sorted once per step, agents that do not avoid skip the boundary and sampling
/// work, and the per-agent phases run on worker threads. Each phase reads only what the phase
/// before wrote, so positions do not depend on the number of workers.
///
/// The interface follows Detour's own crowd, for the parts the agents use.
class CrowdSim {
public:
  CrowdSim();
  ~CrowdSim();
  CrowdSim(const CrowdSim&) = delete;
  CrowdSim& operator=(const CrowdSim&) = delete;

  bool init(int maxAgents, float maxAgentRadius, dtNavMesh* nav);
  int addAgent(const float* pos, const dtCrowdAgentParams* params);
  void removeAgent(int idx);
  const dtCrowdAgent* getAgent(int idx) const { return &At(idx); }
  /// Whether an agent is active and walking changes only through the crowd, not through this.
  dtCrowdAgent* getEditableAgent(int idx) { return &At(idx); }
  bool requestMoveTarget(int idx, dtPolyRef ref, const float* pos);
  bool resetMoveTarget(int idx);
  void updateAgentParameters(int idx, const dtCrowdAgentParams* params);
  const dtObstacleAvoidanceParams* getObstacleAvoidanceParams(int i) const;
  void setObstacleAvoidanceParams(int i, const dtObstacleAvoidanceParams* params);
  /// Part of the navmesh was rebuilt under the agents: what was worked out on its polygons goes.
  void navMeshChanged();
  /// One step of `dt` seconds, its per-agent phases shared out among `workers`.
  void update(float dt, NavWorkers& workers);
  /// What the last step had to share out: its walking agents, each avoiding one counting twice.
  int load() const { return load_; }

private:
  // What one worker thread needs of its own, on cache lines of its own: the counter is written
  // for every agent the worker steers.
  struct alignas(64) Scratch {
    dtNavMeshQuery* query = nullptr;
    std::unique_ptr<VelocitySampler> sampler;
    int avoiding = 0;  // walking agents it steered this step that avoid others
    // Of the corridors it checked: the agents waiting for a path, and the one that went longest
    // without its topology optimised (-1: none due).
    std::vector<int> planning;
    int topologyDue = -1;
    float topologyTime = 0.0f;
  };

  dtCrowdAgent& At(int idx) { return agents_[static_cast<std::size_t>(idx)]; }
  const dtCrowdAgent& At(int idx) const { return agents_[static_cast<std::size_t>(idx)]; }
  std::size_t Slot(int idx) const {
    return static_cast<std::size_t>(slotOf_[static_cast<std::size_t>(idx)]);
  }
  int CellOf(int idx) const { return cellOf_[static_cast<std::size_t>(idx)]; }
  // Every polygon of the agent's corridor, and its target's while it has one, is on the navmesh.
  bool AllOnMesh(dtCrowdAgent& ag, dtNavMeshQuery* query) const;
  void ListAgents();
  void CheckPaths(float dt);
  void CheckPath(dtCrowdAgent& ag, int idx, float dt, Scratch& s);
  // What the corridor check leaves for the calling thread, from the workers' notes: the agents
  // waiting for a path in index order, and the one due its topology optimised.
  void GatherChecks();
  void PlanPaths();
  void MergeQueuedPath(dtCrowdAgent& ag);
  void OptimizeTopology();
  void BuildGrid();
  // Squared metres within which the agent's nearest few lie at most, found before searching so
  // that the search can narrow from the first row.
  float SixthNearestBound(const dtCrowdAgent& ag, int self, float range) const;
  // The nearest few into the agent, and their grid slots into its contacts.
  void FindNeighbours(dtCrowdAgent& ag, int slot);
  // The corridor's next corners into the agent, as many as there are.
  int FindCorners(dtCrowdAgent& ag, Scratch& s);
  void Steer(dtCrowdAgent& ag, int slot, Scratch& s);
  // False when neither the agent's velocity nor the one it wants brings it within reach of a
  // neighbour before the avoidance horizon, and no wall is near: nothing to steer around.
  bool OnCollisionCourse(const dtCrowdAgent& ag) const;
  const dtObstacleAvoidanceParams& AvoidanceFor(const dtCrowdAgent& ag) const;
  void Avoid(dtCrowdAgent& ag, int idx, Scratch& s);
  // The velocity last sampled for the agent, carried over to this step when what it wants and
  // whom it has about are unchanged; false when it must sample.
  bool Reuse(dtCrowdAgent& ag, int idx) const;
  void Integrate(dtCrowdAgent& ag, int slot, float dt);
  // The agent in `slot` pushed out of its neighbours by one pass of the overlap resolution.
  void Resolve(int slot, int pass);
  void Separate(dtCrowdAgent& ag) const;
  // Where the agent's new position lies inside the first polygon of its corridor, puts the
  // corridor there as its move along the navmesh would, without the search: that search ends
  // on the polygon it starts from, the corridor keeps its polygons. False where it cannot tell.
  bool MoveWithinFirstPolygon(dtCrowdAgent& ag, Scratch& s);
  // What settling an agent needs of the first polygon of its corridor, kept for agent `idx`'s
  // last one until the navmesh changes: whether it is ground found on the navmesh, its outline,
  // and whether it is level, all its vertices and those of its detail mesh at one height (the
  // ground's height is that height anywhere on it).
  struct Footing {
    dtPolyRef poly = 0;
    bool ground = false;
    bool level = false;
    float y = 0.0f;
    int nverts = 0;
    float verts[DT_VERTS_PER_POLYGON * 3] = {};
  };
  const Footing& FootingOf(dtPolyRef ref, std::ptrdiff_t idx, Scratch& s);
  void Settle(dtCrowdAgent& ag, Scratch& s);
  void SteerAll(float dt);
  void AvoidAll(float dt);
  void ResolveAll();
  void SettleAll();
  // `phase(agent, index, slot, scratch)` for every walking agent; its slot in the grid once the
  // grid is built (before, its place among the walking).
  template <typename Phase>
  void ForWalking(Phase phase);

  std::unique_ptr<dtCrowdAgent[]> agents_;
  std::vector<dtCrowdAgentParams> given_;  // by agent index, the settings last handed in
  int maxAgents_ = 0;
  float halfExtents_[3] = {0.0f, 0.0f, 0.0f};
  dtQueryFilter filter_;
  dtObstacleAvoidanceParams avoidanceParams_[DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS];
  dtPathQueue pathQueue_;
  std::vector<Scratch> scratch_;  // one per worker
  NavWorkers* workers_ = nullptr;
  std::vector<dtPolyRef> pathResult_;
  // By agent index, whether it is active and walks, kept as the crowd changes either (only the
  // crowd does), so that listing the walking each step reads none of the agents' memory, which
  // the workers wrote last.
  enum class Presence : std::uint8_t { kInactive, kOffMesh, kWalking };
  std::vector<Presence> presence_;
  // Indices of the walking agents, listed again each step (ListAgents) and in the grid's order
  // once the grid is built.
  std::vector<int> walking_;
  // The walking agents waiting for a path after the check, in index order, and the one due its
  // topology optimised (-1: none).
  std::vector<int> planning_;
  int topologyDue_ = -1;
  // The neighbour grid: walking agents sorted by cell, cellStart_ indexing into sorted_ and
  // cellmates_ (each agent's position and size, packed so a search stays in cache).
  struct Cellmate {
    float x, z, y;
    float halfHeight;
    float vx, vy, vz;  // the velocity it came into the step with
    int idx;
  };
  std::vector<int> sorted_;
  std::vector<Cellmate> cellmates_;
  std::vector<int> slotOf_;  // by agent index, its place in cellmates_
  std::vector<float> radius_;  // by slot, the radius of each walking agent this step
  // By slot, the slots of the agent's neighbours this step, found as it steers: the overlap
  // passes then read and write only by slot, each worker its own stretch of the arrays, and an
  // agent's neighbours lie near it there as they do in the grid.
  struct alignas(32) Contacts {
    int count;
    int slots[DT_CROWDAGENT_MAX_NEIGHBOURS];
  };
  std::vector<Contacts> contacts_;
  // By agent index, the point its target is held to on the polygon it stands on, for the
  // polygon and target it was worked out for (poly 0: none).
  struct EndOnPolygon {
    dtPolyRef poly = 0;
    float target[3] = {0.0f, 0.0f, 0.0f};
    float end[3] = {0.0f, 0.0f, 0.0f};
  };
  std::vector<EndOnPolygon> endOnPolygon_;
  std::vector<Footing> footings_;  // by agent index
  // By agent index, 1 once all its polygons were found on the navmesh since it last changed.
  std::vector<std::uint8_t> onUnchangedMesh_;
  // Positions during overlap resolution, x and z by slot: each pass reads one and writes the
  // other, so no agent sees another's move of the same pass.
  std::vector<float> resolved_[2];
  // By slot, 1 where the pass wrote the agent somewhere else than it read it from (bit for bit).
  std::vector<std::uint8_t> moved_[2];
  std::vector<int> cellOf_;
  // By agent index, its last sampled choice: the velocity it wanted then, the one it chose, and
  // its neighbours then (their indices mixed into one number), and the steps it may still serve.
  struct Choice {
    float wanted[2];
    float chosen[2];
    unsigned neighbours;
    int uses;
  };
  std::vector<Choice> choices_;
  std::vector<int> cellStart_;
  std::vector<int> fill_;
  float cellSize_ = 1.0f;  // the smallest cell, the widest agent
  float gridCell_ = 1.0f;  // this step's cell
  float gridMin_[2] = {0.0f, 0.0f};
  int gridW_ = 0;
  int gridH_ = 0;
  unsigned step_ = 0;
  int load_ = 0;  // steps taken, for the work agents share out by turns
};

}  // namespace engine
