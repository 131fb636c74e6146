#include "nav/AgentCrowd.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>

#include "core/Finite.hpp"
#include "engine/core/Debug.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "nav/AgentCrowdMeasures.hpp"
#include "nav/AgentSteering.hpp"
#include "nav/NavMeshTiles.hpp"

namespace engine {
namespace {

using namespace crowd_measures;

constexpr int kMinCapacity = 64;
// A transform that moved farther than this since the agent last placed it was moved by hand.
constexpr float kHandMoveTolerance = 1e-3f;
// Degrees; a heading that changed more than this since the agent last set it was turned by hand.
constexpr float kHandTurnTolerance = 0.01f;
constexpr int kMaxStraightPath = 256;
constexpr float kDefaultAcceleration = 40.0f;
constexpr int kDefaultPriority = 50;
constexpr int kLowestPriority = 99;
// Agents that steer around others look this many of their radii ahead for neighbours.
constexpr float kAvoidanceRangeRadii = 8.0f;
// Fixed steps' worth of travel an agent without avoidance looks ahead for neighbours to push.
constexpr float kPushRangeSteps = 2.0f;

glm::vec2 Plane(glm::vec3 p) { return glm::vec2(p.x, p.z); }

float Checked(const NavMeshAgent& agent, const char* field, float value, float fallback) {
  if (std::isfinite(value) && value >= 0.0f) return value;
  Debug::LogError("NavMeshAgent on '{}': {} = {} is not a non-negative number; using {}",
                  agent.name(), field, value, fallback);
  return fallback;
}

bool Pending(unsigned char targetState) {
  return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

AgentCrowd::AgentCrowd(const NavMeshTiles& tiles) : tiles_(tiles) {}

AgentCrowd::~AgentCrowd() = default;

void AgentCrowd::SetWorkers(int workers) {
  wantedWorkers_ = workers;
  workers_.reset();
}

void AgentCrowd::SetAgentsForWorkers(int agents) {
  agentsForWorkers_ = agents > 0 ? agents : kDefaultAgentsForWorkers;
}

int AgentCrowd::workers() const {
  return std::clamp(wantedWorkers_ > 0 ? wantedWorkers_ : NavWorkers::DefaultWorkers(), 1,
                    NavWorkers::kMaxWorkers);
}

void AgentCrowd::Add(NavMeshAgent& agent) {
  agent.listSlot_ = static_cast<int>(agents_.size());
  agent.crowdIndex_ = -1;
  agent.hasPath_ = false;
  agent.velocity_ = glm::vec3(0.0f);
  agent.simulated_ = agent.transform().position();
  agent.writtenRotation_ = agent.transform().rotation();
  agent.yaw_ = YawOf(agent.writtenRotation_);
  agent.givenYaw_ = std::numeric_limits<float>::quiet_NaN();  // never written yet
  agent.followsTransform_ = agent.updatePosition;
  agents_.push_back(&agent);
  anyPending_ = true;
  nestedFor_ = ~std::uint64_t{0};
}

void AgentCrowd::Remove(NavMeshAgent& agent) {
  const int slot = agent.listSlot_;
  if (slot < 0 || slot >= static_cast<int>(agents_.size()) || agents_[slot] != &agent) return;
  Unplace(agent);
  agents_[slot] = agents_.back();
  agents_[slot]->listSlot_ = slot;
  agents_.pop_back();
  agent.listSlot_ = -1;
  agent.hasPath_ = false;
  agent.velocity_ = glm::vec3(0.0f);
  nestedFor_ = ~std::uint64_t{0};
}

bool AgentCrowd::Create(int capacity) {
  crowd_.reset();
  capacity_ = 0;
  if (!tiles_.mesh()) return false;
  maxRadius_ = NavMesh::kAgentRadius;
  for (const NavMeshAgent* a : agents_)
    if (std::isfinite(a->radius)) maxRadius_ = std::max(maxRadius_, a->radius);
  crowd_ = std::make_unique<CrowdSim>();
  resting_.Reset(static_cast<std::size_t>(capacity));
  for (NavMeshAgent* a : agents_) a->resting_ = false;
  if (!crowd_->init(capacity, maxRadius_, tiles_.mesh())) {
    Debug::LogError("Navigation: the crowd could not be set up for {} agents; agents stay still",
                    capacity);
    crowd_.reset();
    return false;
  }
  SetAvoidanceQualities(*crowd_);
  capacity_ = capacity;
  priorityAt_.assign(static_cast<std::size_t>(capacity), kDefaultPriority);
  avoidsAt_.assign(static_cast<std::size_t>(capacity), 0);
  touched_.assign(static_cast<std::size_t>(capacity), 0);
  return true;
}

int AgentCrowd::CapacityFor(std::size_t agents) const {
  // Half as many again as present, so a park that keeps adding visitors seldom grows the crowd.
  const std::size_t wanted = agents + agents / 2;
  int capacity = kMinCapacity;
  while (static_cast<std::size_t>(capacity) < wanted) capacity *= 2;
  return capacity;
}

void AgentCrowd::Rebuild() {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->velocity_ = glm::vec3(0.0f);
  }
  anyPending_ = false;
  if (!Create(CapacityFor(agents_.size()))) {
    for (NavMeshAgent* a : agents_) a->hasPath_ = false;
    return;
  }
  for (NavMeshAgent* a : agents_)
    if (Place(*a, StartPosition(*a)) && a->hasPath_) RequestTarget(*a);
}

void AgentCrowd::Grow() {
  // Same navmesh, so the paths planned so far stay good: carry them over instead of planning
  // them again, which would stall every walking agent for a few steps.
  std::vector<KeptPath> kept;
  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
    if (!a->hasPath_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
    const dtPolyRef* path = ag->corridor.getPath();
    KeptPath k{a, {path, path + ag->corridor.getPathCount()}, {}, ag->targetRef, ag->partial, {}};
    std::copy_n(ag->corridor.getTarget(), 3, k.target);
    std::copy_n(ag->vel, 3, k.velocity);
    kept.push_back(std::move(k));
  }
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  if (!Create(CapacityFor(agents_.size()))) {
    for (NavMeshAgent* a : agents_) a->hasPath_ = false;
    return;
  }
  for (NavMeshAgent* a : agents_) Place(*a, StartPosition(*a));
  for (const KeptPath& k : kept)
    if (k.agent->crowdIndex_ >= 0 && !RestorePath(k)) RequestTarget(*k.agent);
  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0 || !a->hasPath_) continue;
    if (crowd_->getAgent(a->crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_NONE)
      RequestTarget(*a);
  }
}

bool AgentCrowd::RestorePath(const KeptPath& kept) {
  NavMeshAgent& agent = *kept.agent;
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
  // The agent must stand where its kept path starts, or the corridor would not hold it.
  if (kept.polys.empty() || ag->corridor.getFirstPoly() != kept.polys.front()) return false;
  ag->corridor.setCorridor(kept.target, kept.polys.data(), static_cast<int>(kept.polys.size()));
  ag->targetRef = kept.targetRef;
  std::copy_n(kept.target, 3, ag->targetPos);
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0.0f;
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->partial = kept.partial;
  std::copy_n(kept.velocity, 3, ag->vel);
  agent.velocity_ = Ground(kept.velocity);
  return true;
}

void AgentCrowd::PlacePending() {
  if (!anyPending_) return;
  anyPending_ = false;
  if (!tiles_.mesh()) return;
  if (!crowd_) return Rebuild();
  if (capacity_ < static_cast<int>(agents_.size())) return Grow();
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ < 0 && !a->resting_ && Place(*a, StartPosition(*a)) && a->hasPath_)
      RequestTarget(*a);
}

void AgentCrowd::ReadSettings(NavMeshAgent& agent) {
  if (!Same(agent.speed, agent.appliedSpeed_)) {
    agent.appliedSpeed_ = agent.speed;
    agent.checkedSpeed_ = Checked(agent, "speed", agent.speed, 0.0f);
    fastest_ = std::max(fastest_, agent.checkedSpeed_);
  }
  if (!Same(agent.acceleration, agent.appliedAcceleration_)) {
    agent.appliedAcceleration_ = agent.acceleration;
    agent.checkedAcceleration_ =
        Checked(agent, "acceleration", agent.acceleration, kDefaultAcceleration);
  }
  if (!Same(agent.radius, agent.appliedRadius_)) {
    agent.appliedRadius_ = agent.radius;
    agent.checkedRadius_ = Checked(agent, "radius", agent.radius, NavMesh::kAgentRadius);
  }
  if (agent.avoidancePriority != agent.appliedPriority_) {
    agent.appliedPriority_ = agent.avoidancePriority;
    agent.checkedPriority_ = std::clamp(agent.avoidancePriority, 0, kLowestPriority);
    if (agent.checkedPriority_ != agent.avoidancePriority)
      Debug::LogError("NavMeshAgent on '{}': avoidancePriority = {} is not within 0 to {}; using {}",
                      agent.name(), agent.avoidancePriority, kLowestPriority,
                      agent.checkedPriority_);
  }
  if (Avoids(agent)) fastestAvoiding_ = std::max(fastestAvoiding_, agent.checkedSpeed_);
  if (agent.crowdIndex_ >= 0) NoteForNeighbours(agent);
}

void AgentCrowd::NoteForNeighbours(const NavMeshAgent& agent) {
  const auto at = static_cast<std::size_t>(agent.crowdIndex_);
  priorityAt_[at] = agent.checkedPriority_;
  avoidsAt_[at] = Avoids(agent) ? 1 : 0;
}

dtCrowdAgentParams AgentCrowd::ParamsFor(const NavMeshAgent& agent, float dt) const {
  dtCrowdAgentParams p{};
  p.radius = agent.checkedRadius_;
  p.height = NavMesh::kAgentHeight;
  p.maxAcceleration = agent.checkedAcceleration_;
  p.maxSpeed = agent.isStopped ? 0.0f : agent.checkedSpeed_;
  if (!agent.autoBraking && agent.finalApproach_ && p.maxSpeed > 0.0f) {
    p.maxSpeed = UnbrakedTopSpeed(p.maxSpeed, agent.endDistance_, p.radius, dt);
    // Full speed up to the end and stopped there: the last step may take all of the speed off.
    p.maxAcceleration = std::max(p.maxAcceleration, agent.checkedSpeed_ / dt);
  }
  p.collisionQueryRange = NeighbourRange(agent);
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  // An agent that only has less important neighbours keeps its line and leaves the way-giving
  // to them; one without avoidance only has its overlaps resolved.
  const bool avoids = agent.obstacleAvoidanceType != ObstacleAvoidanceType::None;
  if (!agent.holdsCourse_ && avoids) p.updateFlags |= DT_CROWD_SEPARATION;
  // Avoidance keeps an agent's radius from the navmesh edges, which are already its radius from
  // every wall: left on, an agent sent to the edge of the mesh would stall short of it.
  const int set = AvoidanceSet(agent.obstacleAvoidanceType, agent.givesWay_);
  if (set >= 0 && !agent.finalApproach_ && !agent.holdsCourse_) {
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = static_cast<unsigned char>(set);
  }
  p.queryFilterType = 0;
  return p;
}

float AgentCrowd::PushRange(const NavMeshAgent& agent) const {
  // Anyone it could overlap by the next step, itself and the neighbour both walking; standing,
  // the fastest walker coming at it.
  const float closing = agent.checkedSpeed_ + (agent.hasPath_ ? agent.checkedSpeed_ : fastest_);
  return agent.checkedRadius_ + maxRadius_ + closing * Time::fixedDeltaTime * kPushRangeSteps;
}

float AgentCrowd::NeighbourRange(const NavMeshAgent& agent) const {
  const float push = PushRange(agent);
  // Standing, it needs to see the walkers near enough to keep it awake: those that steer round
  // it a half second ahead.
  if (!Avoids(agent)) {
    if (agent.hasPath_) return push;
    return std::max(push, agent.checkedRadius_ + maxRadius_ + fastestAvoiding_ * kWakeLookAhead);
  }
  const float ahead = agent.checkedRadius_ * kAvoidanceRangeRadii;
  if (agent.hasPath_) return ahead;
  // Avoiding, it also steps aside for those that do not avoid.
  const float waking = agent.checkedRadius_ + maxRadius_ + fastest_ * kWakeLookAhead;
  return std::min(ahead, std::max(push, waking));
}

glm::vec3 AgentCrowd::StartPosition(const NavMeshAgent& agent) const {
  return agent.updatePosition ? agent.transform().position() : agent.simulated_;
}

bool AgentCrowd::Place(NavMeshAgent& agent, glm::vec3 position) {
  if (!crowd_) return false;
  if (!Finite(position)) {
    Debug::LogError("NavMeshAgent on '{}': its position is not finite; it stays off the navmesh",
                    agent.name());
    return false;
  }
  dtPolyRef ref = 0;
  glm::vec3 onMesh;
  if (!tiles_.FindNearest(position, ref, onMesh)) return false;
  ReadSettings(agent);
  agent.finalApproach_ = agent.givesWay_ = agent.holdsCourse_ = false;
  agent.endDistance_ = -1.0f;
  const dtCrowdAgentParams params = ParamsFor(agent, 0.0f);
  const float at[3] = {onMesh.x, onMesh.y, onMesh.z};
  const int index = crowd_->addAgent(at, &params);
  if (index < 0) {
    Debug::LogError("NavMeshAgent on '{}': the crowd of {} agents is full; the agent stays still",
                    agent.name(), capacity_);
    return false;
  }
  agent.crowdIndex_ = index;
  NoteForNeighbours(agent);
  agent.simulated_ = Ground(crowd_->getAgent(index)->npos);
  agent.velocity_ = glm::vec3(0.0f);
  if (!agent.updateRotation || TurnedByHand(agent))
    agent.yaw_ = YawOf(agent.transform());
  ShowPose(agent);
  return true;
}

void AgentCrowd::Replace(NavMeshAgent& agent, glm::vec3 position) {
  Unplace(agent);
  if (Place(agent, position) && agent.hasPath_) RequestTarget(agent);
}

void AgentCrowd::Unplace(NavMeshAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
  if (agent.resting_) resting_.Remove(agent, Plane(agent.simulated_));
  agent.crowdIndex_ = -1;
  agent.resting_ = false;
  agent.stillSteps_ = 0;
}

void AgentCrowd::Rest(NavMeshAgent& agent) {
  crowd_->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.resting_ = true;
  agent.stillSteps_ = 0;
  agent.velocity_ = glm::vec3(0.0f);
  // Neither steering round the other, a walker that does not avoid wakes it only once it could
  // overlap it in a step; one that avoids, in time to steer round it.
  resting_.Add(agent, Plane(agent.simulated_), agent.checkedRadius_,
               Avoids(agent) ? NeighbourRange(agent) : PushRange(agent), Avoids(agent));
}

bool AgentCrowd::Wake(NavMeshAgent& agent) {
  if (!agent.resting_) return agent.crowdIndex_ >= 0;
  // At rest it has no path nor speed to lose: joining the crowd again where it stands is all.
  const glm::vec3 at = agent.simulated_;
  Unplace(agent);
  return Place(agent, at);
}

void AgentCrowd::WakeWithin(glm::vec2 min, glm::vec2 max) {
  if (crowd_) crowd_->navMeshChanged();
  waking_.clear();
  resting_.Within(min, max, waking_);
  for (NavMeshAgent* a : waking_) Wake(*a);
}

bool AgentCrowd::TurnedByHand(const NavMeshAgent& agent) {
  const glm::quat now = agent.transform().rotation();
  // Still the rotation the agent left it with: no heading to work out.
  if (now == agent.writtenRotation_) return false;
  return std::abs(std::remainder(YawOf(now) - YawOf(agent.writtenRotation_), 360.0f)) >
         kHandTurnTolerance;
}

void AgentCrowd::WriteYaw(NavMeshAgent& agent, Transform& t, float yaw) {
  // The same heading on an untouched transform: turning it again would change nothing.
  if (yaw == agent.givenYaw_ && t.rotation() == agent.writtenRotation_) return;
  SetYaw(t, yaw);
  agent.givenYaw_ = yaw;
  agent.writtenRotation_ = t.rotation();
}

void AgentCrowd::ShowPose(NavMeshAgent& agent) {
  agent.followsTransform_ = agent.updatePosition;
  Transform& t = agent.transform();
  agent.drawnAhead_ = 0.0f;
  if (agent.updatePosition) {
    // Standing where it stood, the transform is left alone: set again, it would count as moved
    // for everything that keeps what it worked out from the pose (a trigger's shape).
    if (t.position() != agent.simulated_) t.SetPosition(agent.simulated_);
    agent.writtenAt_ = agent.simulated_;
  }
  if (agent.updateRotation) WriteYaw(agent, t, agent.yaw_);
}

bool AgentCrowd::MovedByHand(const NavMeshAgent& agent, glm::vec3 position) {
  // Off until now, the agent takes up the transform wherever it was left.
  const glm::vec3 expected = agent.followsTransform_ ? agent.writtenAt_ : agent.simulated_;
  return Distance2D(position, expected) > kHandMoveTolerance;
}

bool AgentCrowd::RequestTarget(NavMeshAgent& agent) {
  dtPolyRef ref = 0;
  glm::vec3 onMesh;
  if (!tiles_.FindNearest(agent.destination_, ref, onMesh)) {
    agent.hasPath_ = false;
    return false;
  }
  agent.destination_ = onMesh;
  if (!Wake(agent)) {
    agent.hasPath_ = false;
    return false;
  }
  const float target[3] = {onMesh.x, onMesh.y, onMesh.z};
  if (!crowd_->requestMoveTarget(agent.crowdIndex_, ref, target)) {
    Debug::LogError("NavMeshAgent on '{}': the crowd refused the destination ({}, {})",
                    agent.name(), onMesh.x, onMesh.z);
    agent.hasPath_ = false;
    return false;
  }
  agent.hasPath_ = true;
  agent.closestToEnd_ = std::numeric_limits<float>::infinity();
  agent.stuckSteps_ = 0;
  return true;
}

bool AgentCrowd::SetDestination(NavMeshAgent& agent, glm::vec3 target) {
  if (!tiles_.mesh()) return false;
  agent.destination_ = target;
  return RequestTarget(agent);
}

bool AgentCrowd::Warp(NavMeshAgent& agent, glm::vec3 position) {
  dtPolyRef ref = 0;
  glm::vec3 onMesh;
  if (!crowd_ || !tiles_.FindNearest(position, ref, onMesh)) return false;
  Unplace(agent);
  agent.hasPath_ = false;
  // A warp moves the transform even while the agent leaves it alone otherwise.
  agent.simulated_ = onMesh;
  if (!agent.updatePosition) agent.transform().SetPosition(glm::vec3(onMesh.x, 0.0f, onMesh.z));
  return Place(agent, onMesh);
}

void AgentCrowd::Stop(NavMeshAgent& agent) {
  agent.velocity_ = glm::vec3(0.0f);
  if (!crowd_ || agent.crowdIndex_ < 0) return;
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
  for (int i = 0; i < 3; ++i) ag->vel[i] = ag->nvel[i] = ag->dvel[i] = 0.0f;
}

void AgentCrowd::ResetPath(NavMeshAgent& agent) {
  agent.hasPath_ = false;
  if (!crowd_ || agent.crowdIndex_ < 0) return;
  if (!crowd_->resetMoveTarget(agent.crowdIndex_))
    Debug::LogError("NavMeshAgent on '{}': the crowd could not clear its path", agent.name());
  Stop(agent);
}

bool AgentCrowd::IsPlaced(const NavMeshAgent& agent) const {
  return crowd_ && (agent.crowdIndex_ >= 0 || agent.resting_);
}

bool AgentCrowd::PathPending(const NavMeshAgent& agent) const {
  if (!agent.hasPath_ || !IsPlaced(agent)) return false;
  return Pending(crowd_->getAgent(agent.crowdIndex_)->targetState);
}

float AgentCrowd::RemainingDistance(const NavMeshAgent& agent) const {
  if (!agent.hasPath_) return 0.0f;
  // Measured from where the agent is drawn, which may be a little along the way from its last
  // fixed-step position.
  return std::max(0.0f, PathLeft(agent) - agent.drawnAhead_);
}

float AgentCrowd::PathLeft(const NavMeshAgent& agent) const {
  const float straight = Distance2D(agent.simulated_, agent.destination_);
  if (!crowd_ || agent.crowdIndex_ < 0 || !tiles_.query()) return straight;
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return straight;
  float corners[kMaxStraightPath * 3];
  unsigned char flags[kMaxStraightPath];
  int count = 0;
  const dtStatus status = tiles_.query()->findStraightPath(
      ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
      corners, flags, nullptr, &count, kMaxStraightPath);
  if (dtStatusFailed(status) || count == 0) return straight;
  float d = 0.0f;
  const float* prev = ag->npos;
  for (int i = 0; i < count; ++i) {
    d += Hypot(corners[i * 3] - prev[0], corners[i * 3 + 2] - prev[2]);
    prev = &corners[i * 3];
  }
  return d;
}

void AgentCrowd::Extrapolate(float seconds) {
  if (!crowd_ || !(seconds > 0.0f)) return;
  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
    const float speed = glm::length(a->velocity_);
    if (speed <= 0.0f) continue;
    // Never beyond the next corner: the drawn agent must not cut a corner the next step turns.
    float reach = speed * seconds;
    if (a->hasPath_ && ag->ncorners > 0)
      reach = std::min(reach, Distance2D(a->simulated_, Ground(ag->cornerVerts)));
    Transform& t = a->transform();
    if (a->updatePosition) {
      a->drawnAhead_ = reach;
      a->writtenAt_ = a->simulated_ + a->velocity_ * (reach / speed);
      t.SetPosition(a->writtenAt_);
    }
    if (a->updateRotation)
      WriteYaw(*a, t, TurnedYaw(a->yaw_, a->velocity_, a->angularSpeed * seconds));
  }
}

}  // namespace engine
