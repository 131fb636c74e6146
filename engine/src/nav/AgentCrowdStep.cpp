#include "nav/AgentCrowd.hpp"

#include <algorithm>
#include <cstdint>

#include "core/Finite.hpp"
#include "engine/core/Debug.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/scene/GameObject.hpp"
#include "nav/AgentCrowdMeasures.hpp"
#include "nav/AgentSteering.hpp"

// The crowd's step: the agents prepared, the resting ones they reach woken, the crowd stepped and
// its results read back, each part split between the workers and the calling thread.
namespace engine {
namespace {

using namespace crowd_measures;

// Metres per second below which an agent that could move is taken to have stopped.
constexpr float kAtRestSpeed = 0.01f;

// Closer than this to the end of its path an agent has arrived even with stoppingDistance 0.
constexpr float kArrivalTolerance = 0.05f;

// An agent without a path rests after standing still this many fixed steps in a row (a fifth of a
// second), so one jostled now and then does not leave and rejoin the crowd every step.
constexpr int kStillStepsBeforeRest = 10;
// An agent near the end of its path that has come no closer than kHeadway metres for kStuckSteps
// fixed steps in a row, with neighbours about, has been crowded out of the end.
constexpr float kHeadway = 0.01f;
constexpr int kStuckSteps = 12;

// Metres an agent may drift in a step and still count as standing still.
constexpr float kRestDrift = 1e-3f;

// Metres left along the corners the crowd found, or -1 while the end is not among them yet.
float CornerDistanceToEnd(const dtCrowdAgent& ag) {
  if (ag.ncorners == 0) return 0.0f;
  if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return -1.0f;
  float d = 0.0f;
  const float* prev = ag.npos;
  for (int i = 0; i < ag.ncorners; ++i) {
    const float* c = &ag.cornerVerts[i * 3];
    d += Hypot(c[0] - prev[0], c[2] - prev[2]);
    prev = c;
  }
  return d;
}

// The straight distance to the end of the path, as the crowd measures it for braking; -1 while
// the end is not among the corners.
float StraightDistanceToEnd(const dtCrowdAgent& ag) {
  if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return -1.0f;
  const float* end = &ag.cornerVerts[(ag.ncorners - 1) * 3];
  return Hypot(end[0] - ag.npos[0], end[2] - ag.npos[2]);
}

// What the step leaves for the calling thread to do with an agent, in the agents' order.
enum AfterStep : std::uint8_t {
  kReplace = 1,    // off the navmesh: placed again at the nearest point
  kResetPath = 2,  // arrived, crowded out of the end, or its path failed
  kRest = 4,       // stood still long enough
  // Without a path and neither moving nor drifting, it stood still unless a walker was near:
  // what it found must be checked again if a neighbour was placed again before its turn.
  kQuiet = 8,
  kNested = 16,  // its pose is read on the calling thread, after its ancestors'
  // Quiet, but a walker near kept it from counting the step still: checked again if that walker's
  // path was cleared before its turn, which may leave none moving. While the first one it found
  // moving is unchanged it still keeps it awake; one that found none moving finds none after a
  // neighbour stops either.
  kKeptAwake = 32,
};

// Agents ahead of the one being worked on whose memory a loop over the agent list asks for. An
// agent's crowd entry was last written by whichever worker stepped it, and waiting for its lines
// one agent at a time was most of what reading an agent back cost.
constexpr int kFetchAhead = 4;

void Fetch(const dtCrowdAgent& ag) {
  __builtin_prefetch(&ag.state);
  __builtin_prefetch(ag.neis);
  __builtin_prefetch(ag.npos);
  __builtin_prefetch(&ag.params);
  __builtin_prefetch(ag.cornerVerts + DT_CROWDAGENT_MAX_CORNERS * 3 - 1);
  __builtin_prefetch(&ag.targetState);
}

}  // namespace

int AgentCrowd::MovingNeighbour(const NavMeshAgent& agent, const dtCrowdAgent& ag) const {
  // The same nearness that wakes a resting agent keeps it awake, so it does not doze off and
  // wake again while a walker passes.
  const bool avoids = Avoids(agent);
  const float push = PushRange(agent);
  for (int i = 0; i < ag.nneis; ++i) {
    const int idx = ag.neis[i].idx;
    const dtCrowdAgent* other = crowd_->getAgent(idx);
    const bool walking = other->targetState != DT_CROWDAGENT_TARGET_NONE;
    const float speed = Hypot(other->vel[0], other->vel[2]);
    if (!walking && speed <= kAtRestSpeed) continue;
    const float pace = std::max(speed, walking ? other->params.maxSpeed : 0.0f);
    float near = ag.params.radius + other->params.radius + pace * kWakeLookAhead;
    if (!avoids && !avoidsAt_[static_cast<std::size_t>(idx)]) near = std::min(near, push);
    if (ag.neis[i].dist < near * near) return idx;  // neighbour distances are squared
  }
  return -1;
}

bool AgentCrowd::CountStill(NavMeshAgent& agent, bool still) {
  agent.stillSteps_ = still ? agent.stillBefore_ + 1 : 0;
  return agent.stillSteps_ >= kStillStepsBeforeRest;
}

void AgentCrowd::LookForResting(const NavMeshAgent& agent, int slot, Findings& found) const {
  if (resting_.empty()) return;
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  const float speed = Hypot(ag->vel[0], ag->vel[2]);
  if (!agent.hasPath_ && speed <= kAtRestSpeed) return;
  const float pace = std::max(speed, agent.hasPath_ ? ag->params.maxSpeed : 0.0f);
  const std::size_t first = found.woken.size();
  resting_.Near(glm::vec2(ag->npos[0], ag->npos[2]), ag->params.radius, pace * kWakeLookAhead,
                Avoids(agent), found.woken);
  if (found.woken.size() > first)
    found.runs.push_back({slot, static_cast<int>(&found - findings_), static_cast<int>(first),
                          static_cast<int>(found.woken.size() - first)});
}

void AgentCrowd::WakeApproached() {
  runs_.clear();
  for (const Findings& f : findings_) runs_.insert(runs_.end(), f.runs.begin(), f.runs.end());
  // In the agents' order, as each walker found them, whichever worker looked: the crowd entries
  // the woken take, and so the order the crowd steps them in, never depend on the workers.
  std::sort(runs_.begin(), runs_.end(),
            [](const WakeRun& a, const WakeRun& b) { return a.slot < b.slot; });
  for (const WakeRun& r : runs_) {
    const std::vector<NavMeshAgent*>& woken = findings_[r.worker].woken;
    for (int i = r.first; i < r.first + r.count; ++i) Wake(*woken[static_cast<std::size_t>(i)]);
  }
}

void AgentCrowd::Step(float dt) {
  PlacePending();
  if (!crowd_) return;
  // Shared out when the last step had enough to share; the pool is started the first time.
  const bool shared = workers() > 1 && crowd_->load() >= agentsForWorkers_;
  if (shared && !workers_) workers_ = std::make_unique<NavWorkers>(workers());
  // Woken before the agents are prepared, the workers join in as soon as they are up.
  if (shared) workers_->Rouse();
  NavWorkers& workers = shared ? *workers_ : serial_;
  if (nestedFor_ != Transform::parentChanges()) FindNested();
  PrepareAll(dt, workers);
  WakeApproached();
  crowd_->update(dt, workers);
  if (!shared) {
    // On one thread each agent acts on its checks as soon as it has made them.
    const int count = static_cast<int>(agents_.size());
    for (int i = 0; i < count; ++i) {
      FetchAhead(i, count, false);
      NavMeshAgent& a = *agents_[static_cast<std::size_t>(i)];
      int keeper = -1;
      if (a.crowdIndex_ >= 0) Act(a, ReadPose(a, dt, keeper));
    }
    return;
  }
  ReadPoses(dt, *workers_);
  workers_->Rest();
  SettleAll(dt);
}

// Every setting ReadSettings takes in, asked without taking it: an agent for which this says no
// is prepared on a worker, so a setting read there but missing here would never reach the crowd.
bool AgentCrowd::SettingsChanged(const NavMeshAgent& agent) const {
  return !Same(agent.speed, agent.appliedSpeed_) ||
         !Same(agent.acceleration, agent.appliedAcceleration_) ||
         !Same(agent.radius, agent.appliedRadius_) ||
         agent.avoidancePriority != agent.appliedPriority_ ||
         (Avoids(agent) && agent.checkedSpeed_ > fastestAvoiding_);
}

bool AgentCrowd::PrepareOnWorker(NavMeshAgent& agent, int slot, Findings& found, float dt) {
  if (agent.updatePosition) {
    // Below another agent, it moves with that one's placing again, which comes first.
    if (agent.nested_) return false;
    const glm::vec3 at = agent.transform().position();
    if (!Finite(at) || MovedByHand(agent, at)) return false;
  }
  if (agent.crowdIndex_ < 0) return true;
  if (SettingsChanged(agent)) return false;
  NoteForNeighbours(agent);
  const dtCrowdAgentParams params = ParamsFor(agent, dt);
  crowd_->updateAgentParameters(agent.crowdIndex_, &params);
  LookForResting(agent, slot, found);
  return true;
}

void AgentCrowd::PrepareAll(float dt, NavWorkers& workers) {
  for (Findings& f : findings_) {
    f.later.clear();
    f.woken.clear();
    f.runs.clear();
  }
  const float fastest = fastest_;
  const float fastestAvoiding = fastestAvoiding_;
  const bool shared = workers.workers() > 1;
  auto prepare = [&](int begin, int end, int worker) {
    Findings& found = findings_[worker];
    for (int i = begin; i < end; ++i) {
      FetchAhead(i, end, shared);
      NavMeshAgent& a = *agents_[static_cast<std::size_t>(i)];
      if ((a.crowdIndex_ >= 0 || a.resting_) && !PrepareOnWorker(a, i, found, dt))
        found.later.push_back(i);
    }
  };
  workers.For(static_cast<int>(agents_.size()), prepare);
  later_.clear();
  for (const Findings& f : findings_) later_.insert(later_.end(), f.later.begin(), f.later.end());
  std::sort(later_.begin(), later_.end());
  // Those left for the calling thread, in the agents' order. An agent faster than any before
  // changes what every agent after it looks for: those prepared on the workers are handed their
  // settings again with it, as though each had been prepared in turn.
  int from = 0;
  auto again = [&](int to) {
    if (fastest_ == fastest && fastestAvoiding_ == fastestAvoiding) return;
    for (int i = from; i < to; ++i) {
      NavMeshAgent& a = *agents_[static_cast<std::size_t>(i)];
      if (a.crowdIndex_ < 0) continue;
      const dtCrowdAgentParams params = ParamsFor(a, dt);
      crowd_->updateAgentParameters(a.crowdIndex_, &params);
    }
  };
  for (const int slot : later_) {
    again(slot);
    NavMeshAgent& a = *agents_[static_cast<std::size_t>(slot)];
    Prepare(a, dt);
    // The calling thread is worker 0.
    if (a.crowdIndex_ >= 0) LookForResting(a, slot, findings_[0]);
    from = slot + 1;
  }
  again(static_cast<int>(agents_.size()));
}

void AgentCrowd::Prepare(NavMeshAgent& agent, float dt) {
  if (agent.updatePosition) {
    Transform& t = agent.transform();
    const glm::vec3 at = t.position();
    if (!Finite(at)) {
      Debug::LogError("NavMeshAgent on '{}': its transform was moved to a non-finite position; "
                      "putting it back", agent.name());
      t.SetPosition(agent.simulated_);
      agent.writtenAt_ = agent.simulated_;
      agent.followsTransform_ = true;
    } else if (MovedByHand(agent, at)) {
      Replace(agent, at);
    }
  }
  if (agent.crowdIndex_ < 0) return;
  ReadSettings(agent);
  const dtCrowdAgentParams params = ParamsFor(agent, dt);
  crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

void AgentCrowd::FindRole(NavMeshAgent& agent, const dtCrowdAgent& ag) const {
  bool moreImportant = false;
  bool lessImportant = false;
  for (int i = 0; i < ag.nneis; ++i) {
    const int other = priorityAt_[ag.neis[i].idx];
    moreImportant |= other < agent.checkedPriority_;
    lessImportant |= other > agent.checkedPriority_;
  }
  agent.givesWay_ = moreImportant;
  agent.holdsCourse_ = lessImportant && !moreImportant;
}

void AgentCrowd::FetchAhead(int slot, int end, bool shared) const {
  if (!shared) {
    if (slot + 2 * kFetchAhead < end)
      __builtin_prefetch(agents_[static_cast<std::size_t>(slot + 2 * kFetchAhead)]);
  } else {
    // Shared out, the agents' objects and transforms come from other cores too (the calling
    // thread's game code and physics used them last). Each transform is found through its object
    // and each object through its agent: each is asked for once the one before it has had time
    // to arrive. On one thread they are at hand, and asking only costs.
    if (slot + 3 * kFetchAhead < end)
      __builtin_prefetch(agents_[static_cast<std::size_t>(slot + 3 * kFetchAhead)]);
    if (slot + 2 * kFetchAhead < end)
      __builtin_prefetch(&agents_[static_cast<std::size_t>(slot + 2 * kFetchAhead)]->gameObject());
  }
  if (slot + kFetchAhead >= end) return;
  const NavMeshAgent& a = *agents_[static_cast<std::size_t>(slot + kFetchAhead)];
  if (shared) __builtin_prefetch(&a.transform());
  if (a.crowdIndex_ >= 0) Fetch(*crowd_->getAgent(a.crowdIndex_));
}

void AgentCrowd::ReadPoses(float dt, NavWorkers& workers) {
  afterStep_.resize(agents_.size());
  keeperOf_.resize(agents_.size());
  auto poses = [&](int begin, int end, int) {
    for (int i = begin; i < end; ++i) {
      FetchAhead(i, end, true);
      NavMeshAgent& a = *agents_[static_cast<std::size_t>(i)];
      std::uint8_t& after = afterStep_[static_cast<std::size_t>(i)];
      if (a.crowdIndex_ < 0) after = 0;
      else if (a.nested_) after = kNested;
      else after = ReadPose(a, dt, keeperOf_[static_cast<std::size_t>(i)]);
    }
  };
  workers.For(static_cast<int>(agents_.size()), poses);
}

void AgentCrowd::SettleAll(float dt) {
  bool replaced = false;
  bool touched = false;
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    std::uint8_t after = afterStep_[i];
    NavMeshAgent& a = *agents_[i];
    if (after & kNested) {
      after = ReadPose(a, dt, keeperOf_[i]);
    } else if (replaced && a.crowdIndex_ >= 0 && !(after & kReplace) && NeighbourTouched(a)) {
      // A neighbour placed again may have taken the crowd entry another agent saw: everyone
      // after it reads its role again should that entry be among their neighbours.
      FindRole(a, *crowd_->getAgent(a.crowdIndex_));
      if (after & kQuiet) after = Recount(a, after);
    } else if (touched && (after & kKeptAwake) &&
               touched_[static_cast<std::size_t>(keeperOf_[i])]) {
      after = Recount(a, after);
    }
    if (after & (kReplace | kResetPath)) {
      Touch(a.crowdIndex_);
      touched = true;
      replaced |= (after & kReplace) != 0;
    }
    Act(a, after);
    if (after & kReplace) Touch(a.crowdIndex_);
  }
  if (touched) std::fill(touched_.begin(), touched_.end(), 0);
}

void AgentCrowd::Act(NavMeshAgent& agent, std::uint8_t after) {
  if (after & kReplace) Replace(agent, agent.simulated_);
  else if (after & kResetPath) ResetPath(agent);
  else if (after & kRest) Rest(agent);
}

std::uint8_t AgentCrowd::Recount(NavMeshAgent& agent, std::uint8_t after) {
  const dtCrowdAgent& ag = *crowd_->getAgent(agent.crowdIndex_);
  const bool rests = CountStill(agent, MovingNeighbour(agent, ag) < 0);
  return static_cast<std::uint8_t>(rests ? after | kRest : after & ~kRest);
}

void AgentCrowd::FindNested() {
  nestedFor_ = Transform::parentChanges();
  for (NavMeshAgent* a : agents_) {
    const Transform* parent = a->transform().parent();
    a->nested_ = parent && parent->gameObject().GetComponentInParent<NavMeshAgent>() != nullptr;
  }
}

std::uint8_t AgentCrowd::ReadPose(NavMeshAgent& agent, float dt, int& keeper) {
  keeper = -1;
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
    // Off the mesh (an obstacle appeared on top of it): back to the nearest point, path kept.
    agent.simulated_ = Ground(ag->npos);
    agent.followsTransform_ = false;
    return kReplace;
  }
  const glm::vec3 before = agent.simulated_;
  agent.simulated_ = Ground(ag->npos);
  agent.velocity_ = Ground(ag->vel);
  if (!agent.updateRotation || TurnedByHand(agent))
    agent.yaw_ = YawOf(agent.transform());
  agent.yaw_ = TurnedYaw(agent.yaw_, agent.velocity_, agent.angularSpeed * dt);
  ShowPose(agent);
  agent.finalApproach_ = false;
  agent.endDistance_ = -1.0f;
  FindRole(agent, *ag);
  if (!agent.hasPath_) {
    const bool quiet = glm::length(agent.velocity_) < kAtRestSpeed &&
                       Distance2D(agent.simulated_, before) < kRestDrift;
    agent.stillBefore_ = agent.stillSteps_;
    keeper = quiet ? MovingNeighbour(agent, *ag) : -1;
    const bool keptAwake = keeper >= 0;
    const bool rests = CountStill(agent, quiet && !keptAwake);
    return static_cast<std::uint8_t>((quiet ? kQuiet : 0) | (keptAwake ? kKeptAwake : 0) |
                                     (rests ? kRest : 0));
  }
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return kResetPath;
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return 0;
  const float left = CornerDistanceToEnd(*ag);
  agent.endDistance_ = StraightDistanceToEnd(*ag);
  agent.finalApproach_ = left >= 0.0f && left < ag->params.radius * kNavSlowDownRadii;
  if (left < 0.0f) return 0;
  if (left <= std::max(agent.stoppingDistance, kArrivalTolerance) || CrowdedOut(agent, *ag, left))
    return kResetPath;
  return 0;
}

void AgentCrowd::Touch(int index) {
  if (index >= 0) touched_[static_cast<std::size_t>(index)] = 1;
}

bool AgentCrowd::NeighbourTouched(const NavMeshAgent& agent) const {
  const dtCrowdAgent& ag = *crowd_->getAgent(agent.crowdIndex_);
  for (int i = 0; i < ag.nneis; ++i)
    if (touched_[static_cast<std::size_t>(ag.neis[i].idx)]) return true;
  return false;
}

bool AgentCrowd::CrowdedOut(NavMeshAgent& agent, const dtCrowdAgent& ag, float left) const {
  // Neighbours standing on or round the end can hold an agent short of it, pressing on or
  // jostling in place for good: within its slow-down distance, with others near, and no closer
  // for a while, it is as far as the crowd lets it go.
  const bool pressing = left <= ag.params.radius * kNavSlowDownRadii && ag.nneis > 0 &&
                        ag.params.maxSpeed > 0.0f;
  if (!pressing || left < agent.closestToEnd_ - kHeadway) {
    agent.closestToEnd_ = left;
    agent.stuckSteps_ = 0;
    return false;
  }
  return ++agent.stuckSteps_ >= kStuckSteps;
}

}  // namespace engine
