#pragma once
#include <DetourCrowd.h>

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "nav/CrowdSim.hpp"
#include "nav/NavWorkers.hpp"
#include "nav/RestingAgents.hpp"

namespace engine {

class NavMeshAgent;
class NavMeshTiles;
class Transform;

/// The crowd behind the enabled NavMeshAgents: places them on the navmesh, hands them their
/// destinations, steps them and writes the results back to their transforms. The crowd is sized
/// for the agents present and recreated larger when they outgrow it. Agents at rest leave the
/// crowd for a grid of resting agents, so a park of mostly idle animals and visitors costs little
/// more than its walkers.
class AgentCrowd {
public:
  explicit AgentCrowd(const NavMeshTiles& tiles);
  ~AgentCrowd();
  AgentCrowd(const AgentCrowd&) = delete;
  AgentCrowd& operator=(const AgentCrowd&) = delete;

  /// The agent stays registered between its OnEnable and OnDisable; it is placed on the navmesh
  /// at the next Sync.
  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  std::size_t agentCount() const { return agents_.size(); }
  /// Worker threads for the crowd's step, the calling thread included; 0 for the machine's
  /// default. Results are the same for any number.
  void SetWorkers(int workers);
  int workers() const;
  /// The fewest walking agents, each avoiding one counting twice, whose step is shared among
  /// the workers; 0 for the default.
  void SetAgentsForWorkers(int agents);
  // Measured with 250 to 2,000 wanderers on four threads, each step forced to be shared or not:
  // sharing pays from a load of about 500 (500 wanderers with avoidance, a load of about 560,
  // take a tenth less; 500 without, about 250, a quarter more; 1,000 without, about 570, a
  // little less), the agents' preparation and read-back shared with the crowd's loops.
  static constexpr int kDefaultAgentsForWorkers = 500;

  /// Drops the crowd and builds a new one on the current navmesh (after a bake), placing every
  /// agent again and planning their paths anew.
  void Rebuild();
  /// Places the agents added since the last call; when they outgrow the crowd it is made larger,
  /// its agents keeping their paths.
  void PlacePending();
  /// One navigation step of `dt` seconds for every agent.
  void Step(float dt);
  /// Wakes the resting agents standing in the rectangle (min, max) of the ground plane, whose
  /// navmesh has just been rebuilt.
  void WakeWithin(glm::vec2 min, glm::vec2 max);
  /// Carries each agent's transform on from its last step's pose along its velocity, `seconds`
  /// after that step (the part of a fixed step the frame is past it).
  void Extrapolate(float seconds);

  bool SetDestination(NavMeshAgent& agent, glm::vec3 target);
  bool Warp(NavMeshAgent& agent, glm::vec3 position);
  void ResetPath(NavMeshAgent& agent);
  float RemainingDistance(const NavMeshAgent& agent) const;
  bool PathPending(const NavMeshAgent& agent) const;
  bool IsPlaced(const NavMeshAgent& agent) const;

private:
  // A planned path taken across a crowd's re-creation on the same navmesh.
  struct KeptPath {
    NavMeshAgent* agent;
    std::vector<dtPolyRef> polys;
    float target[3];
    dtPolyRef targetRef;
    bool partial;
    float velocity[3];
  };

  // Metres along the path from the agent's last fixed-step position.
  float PathLeft(const NavMeshAgent& agent) const;
  bool Create(int capacity);
  int CapacityFor(std::size_t agents) const;
  void Grow();
  bool Place(NavMeshAgent& agent, glm::vec3 position);
  void Replace(NavMeshAgent& agent, glm::vec3 position);
  void Unplace(NavMeshAgent& agent);
  glm::vec3 StartPosition(const NavMeshAgent& agent) const;
  // The transform at `position` is no longer where the agent put it.
  static bool MovedByHand(const NavMeshAgent& agent, glm::vec3 position);
  void ShowPose(NavMeshAgent& agent);
  // The transform's heading differs from the one the agent gave it last.
  static bool TurnedByHand(const NavMeshAgent& agent);
  // Turns the transform to `yaw` and notes what it was given.
  static void WriteYaw(NavMeshAgent& agent, Transform& t, float yaw);
  bool RequestTarget(NavMeshAgent& agent);
  bool RestorePath(const KeptPath& kept);
  void ReadSettings(NavMeshAgent& agent);
  void FindRole(NavMeshAgent& agent, const dtCrowdAgent& ag) const;
  // What a worker finds while it prepares its share of the agents, kept between steps for its
  // storage.
  struct WakeRun {
    int slot;    // the walker's place in the agent list
    int worker;  // whose findings hold what it found
    int first;   // and where in them
    int count;
  };
  struct alignas(64) Findings {
    std::vector<int> later;  // list slots the calling thread prepares
    std::vector<NavMeshAgent*> woken;  // resting agents the walkers are about to reach
    std::vector<WakeRun> runs;
  };
  // Hands every agent its settings for the step and notes the resting agents the walkers are
  // about to reach. The workers take what touches nothing another agent reads; what changes the
  // crowd or logs an error (an agent moved by hand, settings that changed) is left to the calling
  // thread, in the agents' order.
  void PrepareAll(float dt, NavWorkers& workers);
  // False, with nothing done, when the calling thread must prepare the agent.
  bool PrepareOnWorker(NavMeshAgent& agent, int slot, Findings& found, float dt);
  bool SettingsChanged(const NavMeshAgent& agent) const;
  void Prepare(NavMeshAgent& agent, float dt);
  // The step's results, shared out, in two parts: what each agent takes from the crowd for
  // itself, its pose and its checks, which touches nothing another agent reads and runs on the
  // workers; then, in the agents' order on the calling thread, what those checks decided that
  // changes the crowd.
  void ReadPoses(float dt, NavWorkers& workers);
  // Asks for the memory of the agents a loop over the list will reach after `slot`, up to `end`;
  // `shared` when the loop is shared out among the workers.
  void FetchAhead(int slot, int end, bool shared) const;
  // The pose, role and checks of one agent; returns what is left to do (AfterStep bits).
  // `keeper` gets the crowd index of the walker that kept it from counting a quiet step still,
  // or -1.
  std::uint8_t ReadPose(NavMeshAgent& agent, float dt, int& keeper);
  void SettleAll(float dt);
  void Act(NavMeshAgent& agent, std::uint8_t after);
  // Crowd entries SettleAll changed this step: an agent whose neighbour is among them checks
  // again what it read of that neighbour, as it would have seen it after the change.
  void Touch(int index);
  bool NeighbourTouched(const NavMeshAgent& agent) const;
  // Counts the still step again, with its neighbours as they are now.
  std::uint8_t Recount(NavMeshAgent& agent, std::uint8_t after);
  // Which agents are below another agent, worked out again when the hierarchy or the agents
  // change.
  void FindNested();
  void Stop(NavMeshAgent& agent);
  // Takes an agent at rest out of the crowd, and puts it back.
  void Rest(NavMeshAgent& agent);
  bool Wake(NavMeshAgent& agent);
  // Counts the steps an agent without a path stands still; true once it is time to rest.
  static bool CountStill(NavMeshAgent& agent, bool still);
  // The crowd index of the first neighbour near enough and moving to keep it awake, or -1.
  int MovingNeighbour(const NavMeshAgent& agent, const dtCrowdAgent& ag) const;
  // True once neighbours have kept the agent, `left` metres from the end, from getting closer.
  bool CrowdedOut(NavMeshAgent& agent, const dtCrowdAgent& ag, float left) const;
  // Notes the resting agents a walking one is about to reach.
  void LookForResting(const NavMeshAgent& agent, int slot, Findings& found) const;
  // Wakes them, in the order the walkers are listed.
  void WakeApproached();
  // Metres within which it could overlap a neighbour by the next step.
  float PushRange(const NavMeshAgent& agent) const;
  float NeighbourRange(const NavMeshAgent& agent) const;
  // Its priority and whether it avoids, by crowd index, for its neighbours to look up.
  void NoteForNeighbours(const NavMeshAgent& agent);
  dtCrowdAgentParams ParamsFor(const NavMeshAgent& agent, float dt) const;

  const NavMeshTiles& tiles_;
  std::unique_ptr<CrowdSim> crowd_;
  int wantedWorkers_ = 0;
  int agentsForWorkers_ = kDefaultAgentsForWorkers;
  std::unique_ptr<NavWorkers> workers_;
  NavWorkers serial_{1};
  int capacity_ = 0;
  float maxRadius_ = 0.0f;
  float fastest_ = 0.0f;  // the highest speed any agent has been given
  float fastestAvoiding_ = 0.0f;  // and any agent that avoids others
  std::vector<NavMeshAgent*> agents_;
  std::vector<int> priorityAt_;  // avoidancePriority by crowd index, for neighbours to compare
  std::vector<unsigned char> avoidsAt_;  // by crowd index, whether it avoids
  bool anyPending_ = false;
  RestingAgents resting_;
  std::vector<NavMeshAgent*> waking_;  // kept between steps for its storage
  Findings findings_[NavWorkers::kMaxWorkers];
  std::vector<int> later_;  // all the workers left to the calling thread, in the agents' order
  std::vector<WakeRun> runs_;  // all the walkers found, in their order
  std::vector<unsigned char> touched_;  // by crowd index, changed by SettleAll this step
  std::vector<std::uint8_t> afterStep_;  // by list slot, what the step left to do
  std::vector<int> keeperOf_;  // by list slot, the walker that kept a quiet agent awake
  std::uint64_t nestedFor_ = ~std::uint64_t{0};  // the hierarchy count nested_ was found for
};

}  // namespace engine
