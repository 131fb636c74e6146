#include "nav/AgentCrowd.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/scene/GameObject.hpp"
#include "nav/NavMeshTiles.hpp"

namespace engine {
namespace {

constexpr int kMinCapacity = 64;
// Closer than this to the end of its path an agent has arrived even with stoppingDistance 0.
constexpr float kArrivalTolerance = 0.05f;
// A transform that moved farther than this since the agent last placed it was moved by hand.
constexpr float kHandMoveTolerance = 1e-3f;
// Below this speed the direction of travel is too noisy to turn towards.
constexpr float kTurnMinSpeed = 0.05f;
// Metres per second below which an agent that could move is taken to have stopped.
constexpr float kAtRestSpeed = 0.01f;
constexpr int kMaxStraightPath = 256;
// DetourCrowd slows an agent down over this many of its radii before the end of its path.
constexpr float kSlowDownRadii = 2.0f;

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// NaN equals NaN here, so a bad field is reported once rather than every step.
bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

float Distance2D(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

float Checked(const NavMeshAgent& agent, const char* field, float value, float fallback) {
  if (std::isfinite(value) && value >= 0.0f) return value;
  Debug::LogError("NavMeshAgent on '{}': {} = {} is not a non-negative number; using {}",
                  agent.name(), field, value, fallback);
  return fallback;
}

void TurnTowards(Transform& t, glm::vec3 velocity, float maxDegrees) {
  if (glm::length(glm::vec2(velocity.x, velocity.z)) < kTurnMinSpeed || !(maxDegrees > 0.0f)) return;
  const glm::vec3 f = t.forward();
  const float current = glm::degrees(std::atan2(f.x, f.z));
  const float wanted = glm::degrees(std::atan2(velocity.x, velocity.z));
  const float delta = std::remainder(wanted - current, 360.0f);
  const float yaw = current + std::clamp(delta, -maxDegrees, maxDegrees);
  t.SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
}

// Metres left along the corners the crowd found, or -1 while the end is not among them yet.
float CornerDistanceToEnd(const dtCrowdAgent& ag) {
  if (ag.ncorners == 0) return 0.0f;
  if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return -1.0f;
  float d = 0.0f;
  const float* prev = ag.npos;
  for (int i = 0; i < ag.ncorners; ++i) {
    const float* c = &ag.cornerVerts[i * 3];
    d += std::hypot(c[0] - prev[0], c[2] - prev[2]);
    prev = c;
  }
  return d;
}

}  // namespace

AgentCrowd::~AgentCrowd() { dtFreeCrowd(crowd_); }

void AgentCrowd::Add(NavMeshAgent& agent) {
  agent.listSlot_ = static_cast<int>(agents_.size());
  agent.crowdIndex_ = -1;
  agent.hasPath_ = false;
  agent.velocity_ = glm::vec3(0.0f);
  agents_.push_back(&agent);
  anyPending_ = true;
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
}

bool AgentCrowd::Create(int capacity) {
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  capacity_ = 0;
  if (!tiles_.mesh()) return false;
  maxRadius_ = NavMesh::kAgentRadius;
  for (const NavMeshAgent* a : agents_)
    if (std::isfinite(a->radius)) maxRadius_ = std::max(maxRadius_, a->radius);
  crowd_ = dtAllocCrowd();
  if (!crowd_ || !crowd_->init(capacity, maxRadius_, tiles_.mesh())) {
    Debug::LogError("Navigation: DetourCrowd could not be set up for {} agents; agents stay still",
                    capacity);
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    return false;
  }
  // A middle setting: coarser velocity sampling than Detour's default costs a quarter as much
  // per agent and still steers crowds of visitors past each other.
  dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(0, &avoidance);
  capacity_ = capacity;
  return true;
}

void AgentCrowd::Rebuild() {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->velocity_ = glm::vec3(0.0f);
  }
  const int wanted = static_cast<int>(agents_.size() + agents_.size() / 2);
  int capacity = kMinCapacity;
  while (capacity < wanted) capacity *= 2;
  if (!Create(capacity)) {
    for (NavMeshAgent* a : agents_) a->hasPath_ = false;
    anyPending_ = false;
    return;
  }
  anyPending_ = true;
  PlacePending();
}

void AgentCrowd::PlacePending() {
  if (!anyPending_) return;
  anyPending_ = false;
  if (!tiles_.mesh()) return;
  if (!crowd_ || capacity_ < static_cast<int>(agents_.size())) return Rebuild();
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (a.crowdIndex_ < 0) Place(a, a.transform().position());
  }
}

dtCrowdAgentParams AgentCrowd::ParamsFor(NavMeshAgent& agent) const {
  agent.appliedSpeed_ = agent.speed;
  agent.appliedAcceleration_ = agent.acceleration;
  agent.appliedRadius_ = agent.radius;
  agent.appliedStopped_ = agent.isStopped;
  agent.appliedFinalApproach_ = agent.finalApproach_;
  dtCrowdAgentParams p{};
  p.radius = Checked(agent, "radius", agent.radius, NavMesh::kAgentRadius);
  p.height = NavMesh::kAgentHeight;
  p.maxAcceleration = Checked(agent, "acceleration", agent.acceleration, 40.0f);
  p.maxSpeed = agent.isStopped ? 0.0f : Checked(agent, "speed", agent.speed, 0.0f);
  p.collisionQueryRange = p.radius * 8.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_SEPARATION;
  // Avoidance keeps an agent's radius from the navmesh edges, which are already its radius from
  // every wall: left on, an agent sent to the edge of the mesh would stall short of it.
  if (!agent.finalApproach_) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

void AgentCrowd::Place(NavMeshAgent& agent, glm::vec3 position) {
  if (!crowd_) return;
  if (!Finite(position)) {
    Debug::LogError("NavMeshAgent on '{}': its position is not finite; it stays off the navmesh",
                    agent.name());
    return;
  }
  dtPolyRef ref = 0;
  glm::vec3 onMesh;
  if (!tiles_.FindNearest(position, ref, onMesh)) return;
  const dtCrowdAgentParams params = ParamsFor(agent);
  const float at[3] = {onMesh.x, onMesh.y, onMesh.z};
  const int index = crowd_->addAgent(at, &params);
  if (index < 0) {
    Debug::LogError("NavMeshAgent on '{}': the crowd of {} agents is full; the agent stays still",
                    agent.name(), capacity_);
    return;
  }
  agent.crowdIndex_ = index;
  const dtCrowdAgent* ag = crowd_->getAgent(index);
  const glm::vec3 placed(ag->npos[0], 0.0f, ag->npos[2]);
  agent.transform().SetPosition(placed);
  agent.placedAt_ = placed;
  agent.velocity_ = glm::vec3(0.0f);
  if (agent.hasPath_) RequestTarget(agent);
}

void AgentCrowd::Unplace(NavMeshAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
}

bool AgentCrowd::RequestTarget(NavMeshAgent& agent) {
  dtPolyRef ref = 0;
  glm::vec3 onMesh;
  if (!tiles_.FindNearest(agent.destination_, ref, onMesh)) {
    agent.hasPath_ = false;
    return false;
  }
  agent.destination_ = onMesh;
  if (agent.crowdIndex_ < 0) {
    agent.hasPath_ = false;
    return false;
  }
  const float target[3] = {onMesh.x, onMesh.y, onMesh.z};
  if (!crowd_->requestMoveTarget(agent.crowdIndex_, ref, target)) {
    Debug::LogError("NavMeshAgent on '{}': DetourCrowd refused the destination ({}, {})",
                    agent.name(), onMesh.x, onMesh.z);
    agent.hasPath_ = false;
    return false;
  }
  agent.hasPath_ = true;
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
  Place(agent, onMesh);
  return agent.crowdIndex_ >= 0;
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
    Debug::LogError("NavMeshAgent on '{}': DetourCrowd could not clear its path", agent.name());
  Stop(agent);
}

float AgentCrowd::RemainingDistance(const NavMeshAgent& agent) const {
  if (!agent.hasPath_) return 0.0f;
  const float straight = Distance2D(agent.transform().position(), agent.destination_);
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
    d += std::hypot(corners[i * 3] - prev[0], corners[i * 3 + 2] - prev[2]);
    prev = &corners[i * 3];
  }
  return d;
}

void AgentCrowd::Step(float dt) {
  PlacePending();
  if (!crowd_) return;
  for (std::size_t i = 0; i < agents_.size(); ++i)
    if (agents_[i]->crowdIndex_ >= 0) Prepare(*agents_[i]);
  crowd_->update(dt, nullptr);
  for (std::size_t i = 0; i < agents_.size(); ++i)
    if (agents_[i]->crowdIndex_ >= 0) ReadBack(*agents_[i], dt);
}

void AgentCrowd::Prepare(NavMeshAgent& agent) {
  Transform& t = agent.transform();
  const glm::vec3 now = t.position();
  if (!Finite(now)) {
    Debug::LogError("NavMeshAgent on '{}': its transform was moved to a non-finite position; "
                    "putting it back", agent.name());
    t.SetPosition(agent.placedAt_);
  } else if (Distance2D(now, agent.placedAt_) > kHandMoveTolerance) {
    Unplace(agent);
    Place(agent, now);
    return;
  }
  if (!Same(agent.speed, agent.appliedSpeed_) || !Same(agent.acceleration, agent.appliedAcceleration_) ||
      !Same(agent.radius, agent.appliedRadius_) || agent.isStopped != agent.appliedStopped_ ||
      agent.finalApproach_ != agent.appliedFinalApproach_) {
    const dtCrowdAgentParams params = ParamsFor(agent);
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
  }
}

void AgentCrowd::ReadBack(NavMeshAgent& agent, float dt) {
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
    // Off the mesh (an obstacle appeared on top of it): back to the nearest point, path kept.
    const glm::vec3 at(ag->npos[0], 0.0f, ag->npos[2]);
    Unplace(agent);
    Place(agent, at);
    return;
  }
  const glm::vec3 position(ag->npos[0], 0.0f, ag->npos[2]);
  agent.velocity_ = glm::vec3(ag->vel[0], 0.0f, ag->vel[2]);
  Transform& t = agent.transform();
  t.SetPosition(position);
  agent.placedAt_ = position;
  TurnTowards(t, agent.velocity_, agent.angularSpeed * dt);
  agent.finalApproach_ = false;
  if (!agent.hasPath_) return;
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    ResetPath(agent);
    return;
  }
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
  const float left = CornerDistanceToEnd(*ag);
  agent.finalApproach_ = left >= 0.0f && left < ag->params.radius * kSlowDownRadii;
  if (left < 0.0f) return;
  // Neighbours standing round the end can hold an agent just short of it: come to rest within
  // its own radius of the end, it is there.
  const bool crowdedOut = left <= ag->params.radius && ag->params.maxSpeed > 0.0f &&
                          glm::length(agent.velocity_) < kAtRestSpeed;
  if (left <= std::max(agent.stoppingDistance, kArrivalTolerance) || crowdedOut) ResetPath(agent);
}

}  // namespace engine
