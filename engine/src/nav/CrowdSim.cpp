#include "nav/CrowdSim.hpp"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

constexpr int kMaxPathResult = 256;
constexpr int kCrowdQueryNodes = 512;
constexpr int kPathQueueNodes = 4096;
constexpr int kPathQueueIterations = 100;
// Agents handed to the path queue per step.
constexpr int kPathRequestsPerStep = 8;
constexpr int kQuickSearchIterations = 20;
constexpr int kQuickPathPolys = 32;
constexpr int kCheckLookAhead = 10;
constexpr float kReplanDelay = 1.0f;
constexpr float kTopologyInterval = 0.5f;
constexpr int kCollisionIterations = 4;
constexpr float kCollisionResolveFactor = 0.7f;
// The grid never has more cells than this many per walking agent (a park spread wide gets
// coarser cells).
constexpr int kCellsPerAgent = 3;
// An agent that sampled its velocity keeps that choice for up to kReuseSteps more steps while
// what it wants differs by less than kReuseDrift of its speed and its neighbours are the same
// ones.
constexpr int kReuseSteps = 2;
constexpr float kReuseDrift = 0.05f;
// Corners nearer the agent than this are behind it (the corridor's own threshold).
constexpr float kMinCornerDistance = 0.01f;
// How much wider than its reach, in cells, a neighbour search looks.
constexpr float kCellMargin = 1e-3f;

// Clamps below at zero, since a negative count turned into size_t would make memmove and memcpy
// sizes huge.
std::size_t Count(int n) { return static_cast<std::size_t>(std::max(0, n)); }

// The cell a grid coordinate falls in, or -1 for any coordinate below the grid: the searches
// clamp to the grid, so that is all they need, and truncating costs far less than a floor.
int CellBelow(float v) { return v < 0.0f ? -1 : static_cast<int>(v); }

// Straight horizontal distance to the path's end, capped at `range`. While the last known corner
// is not yet the end, the goal is farther than can be seen and `range` comes back, which Steer
// turns into full speed.
float DistanceToGoal(const dtCrowdAgent& ag, float range) {
  if (!ag.ncorners) return range;
  if (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)
    return dtMin(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
  return range;
}

// Aims a little to the far side of the next corner, so that the agent swings wide and rounds the
// turn. With the agent at the origin, corners at (4, 0) and (4, 4) in x and z give (2.59, -1.41)
// before normalizing: away from the coming turn towards +z. With a single corner both points
// coincide and the result points straight at it.
void SmoothSteerDirection(const dtCrowdAgent& ag, float* dir) {
  if (!ag.ncorners) {
    dtVset(dir, 0, 0, 0);
    return;
  }
  const float* p0 = &ag.cornerVerts[0];
  const float* p1 = &ag.cornerVerts[dtMin(1, ag.ncorners - 1) * 3];
  float dir0[3], dir1[3];
  dtVsub(dir0, p0, ag.npos);
  dtVsub(dir1, p1, ag.npos);
  dir0[1] = dir1[1] = 0;
  const float len0 = dtVlen(dir0);
  const float len1 = dtVlen(dir1);
  // Two corners almost on top of the agent give no usable direction; the guard avoids dividing by
  // next to nothing.
  if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
  dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
  dir[1] = 0;
  dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
  dtVnormalize(dir);
}

void StraightSteerDirection(const dtCrowdAgent& ag, float* dir) {
  if (!ag.ncorners) {
    dtVset(dir, 0, 0, 0);
    return;
  }
  dtVsub(dir, &ag.cornerVerts[0], ag.npos);
  dir[1] = 0;
  dtVnormalize(dir);
}

// True for a FAILED target as well: such an agent goes on along whatever corridor it has.
bool Planning(const dtCrowdAgent& ag) {
  return ag.targetState != DT_CROWDAGENT_TARGET_NONE &&
         ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

// Which agents the agent's neighbours are, in whatever order, as one number.
unsigned NeighbourMix(const dtCrowdAgent& ag) {
  // A sum does not depend on order, so neighbours 3, 7 and 7, 3 give the same number. The +1 makes
  // agent 0 count too, and unsigned overflow wraps harmlessly.
  unsigned mix = static_cast<unsigned>(ag.nneis);
  for (int j = 0; j < ag.nneis; ++j)
    mix += (static_cast<unsigned>(ag.neis[j].idx) + 1u) * 2654435761u;
  return mix;
}

}  // namespace

CrowdSim::CrowdSim() = default;

CrowdSim::~CrowdSim() {
  // The queries come from dtAllocNavMeshQuery and have to go back through Detour's own free
  // function; the samplers free themselves.
  for (Scratch& s : scratch_) {
    dtFreeNavMeshQuery(s.query);
  }
}

bool CrowdSim::init(int maxAgents, float maxAgentRadius, dtNavMesh* nav) {
  maxAgents_ = maxAgents;
  dtVset(halfExtents_, maxAgentRadius * 2.0f, maxAgentRadius * 1.5f, maxAgentRadius * 2.0f);
  cellSize_ = std::max(0.1f, maxAgentRadius * 2.0f);
  for (dtObstacleAvoidanceParams& p : avoidanceParams_) {
    p.velBias = 0.4f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 5;
  }
  scratch_.resize(NavWorkers::kMaxWorkers);
  for (Scratch& s : scratch_) {
    s.query = dtAllocNavMeshQuery();
    s.sampler = std::make_unique<VelocitySampler>();
    s.planning.reserve(static_cast<std::size_t>(maxAgents));
    if (!s.query || dtStatusFailed(s.query->init(nav, kCrowdQueryNodes))) return false;
  }
  if (!pathQueue_.init(kMaxPathResult, kPathQueueNodes, nav)) return false;
  agents_ = std::make_unique<dtCrowdAgent[]>(static_cast<std::size_t>(maxAgents));
  for (int i = 0; i < maxAgents; ++i) {
    dtCrowdAgent& ag = At(i);
    ag.active = false;
    if (!ag.corridor.init(kMaxPathResult)) return false;
  }
  pathResult_.resize(kMaxPathResult);
  presence_.assign(static_cast<std::size_t>(maxAgents), Presence::kInactive);
  walking_.reserve(static_cast<std::size_t>(maxAgents));
  planning_.reserve(static_cast<std::size_t>(maxAgents));
  sorted_.reserve(static_cast<std::size_t>(maxAgents));
  cellOf_.assign(static_cast<std::size_t>(maxAgents), -1);
  choices_.assign(static_cast<std::size_t>(maxAgents), Choice{});
  slotOf_.assign(static_cast<std::size_t>(maxAgents), -1);
  given_.resize(static_cast<std::size_t>(maxAgents));
  for (int i = 0; i < maxAgents; ++i) given_[static_cast<std::size_t>(i)] = At(i).params;
  radius_.assign(static_cast<std::size_t>(maxAgents), 0.0f);
  contacts_.assign(static_cast<std::size_t>(maxAgents), Contacts{});
  endOnPolygon_.assign(static_cast<std::size_t>(maxAgents), EndOnPolygon{});
  footings_.assign(static_cast<std::size_t>(maxAgents), Footing{});
  onUnchangedMesh_.assign(static_cast<std::size_t>(maxAgents), 0);
  for (std::vector<float>& r : resolved_) r.assign(static_cast<std::size_t>(maxAgents) * 2, 0.0f);
  for (std::vector<std::uint8_t>& m : moved_) m.assign(static_cast<std::size_t>(maxAgents), 0);
  cellStart_.reserve(static_cast<std::size_t>(maxAgents * kCellsPerAgent + 1));
  return true;
}

const dtObstacleAvoidanceParams* CrowdSim::getObstacleAvoidanceParams(int i) const {
  return i >= 0 && i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS ? &avoidanceParams_[i] : nullptr;
}

void CrowdSim::setObstacleAvoidanceParams(int i, const dtObstacleAvoidanceParams* params) {
  if (i >= 0 && i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS) avoidanceParams_[i] = *params;
}

int CrowdSim::addAgent(const float* pos, const dtCrowdAgentParams* params) {
  int idx = -1;
  for (int i = 0; i < maxAgents_; ++i)
    if (presence_[static_cast<std::size_t>(i)] == Presence::kInactive) {
      idx = i;
      break;
    }
  if (idx < 0) return -1;
  dtCrowdAgent& ag = At(idx);
  updateAgentParameters(idx, params);
  float nearest[3];
  dtPolyRef ref = 0;
  dtVcopy(nearest, pos);
  const dtStatus found =
      scratch_[0].query->findNearestPoly(pos, halfExtents_, &filter_, &ref, nearest);
  if (dtStatusFailed(found)) {
    dtVcopy(nearest, pos);
    ref = 0;
  }
  ag.corridor.reset(ref, nearest);
  ag.boundary.reset();
  ag.partial = false;
  ag.topologyOptTime = 0;
  ag.targetReplanTime = 0;
  ag.nneis = 0;
  dtVset(ag.dvel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.disp, 0, 0, 0);
  dtVcopy(ag.npos, nearest);
  ag.desiredSpeed = 0;
  ag.ncorners = 0;
  ag.state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
  ag.targetState = DT_CROWDAGENT_TARGET_NONE;
  ag.targetRef = 0;
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = false;
  ag.active = true;
  presence_[static_cast<std::size_t>(idx)] = ref ? Presence::kWalking : Presence::kOffMesh;
  choices_[static_cast<std::size_t>(idx)].uses = 0;
  return idx;
}

void CrowdSim::navMeshChanged() {
  for (EndOnPolygon& known : endOnPolygon_) known.poly = 0;
  for (Footing& known : footings_) known.poly = 0;
  std::fill(onUnchangedMesh_.begin(), onUnchangedMesh_.end(), 0);
}

void CrowdSim::removeAgent(int idx) {
  if (idx < 0 || idx >= maxAgents_) return;
  At(idx).active = false;
  presence_[static_cast<std::size_t>(idx)] = Presence::kInactive;
}

void CrowdSim::updateAgentParameters(int idx, const dtCrowdAgentParams* params) {
  if (idx < 0 || idx >= maxAgents_) return;
  // Compared with the copy the calling thread keeps and written only when they change: the
  // agent's cache lines then stay with the worker that steps it instead of being read and
  // written by the calling thread every step.
  dtCrowdAgentParams& p = given_[static_cast<std::size_t>(idx)];
  const bool same =
      p.radius == params->radius && p.height == params->height &&
      p.maxAcceleration == params->maxAcceleration && p.maxSpeed == params->maxSpeed &&
      p.collisionQueryRange == params->collisionQueryRange &&
      p.pathOptimizationRange == params->pathOptimizationRange &&
      p.separationWeight == params->separationWeight && p.updateFlags == params->updateFlags &&
      p.obstacleAvoidanceType == params->obstacleAvoidanceType &&
      p.queryFilterType == params->queryFilterType && p.userData == params->userData;
  if (same) return;
  p = *params;
  At(idx).params = *params;
}

// Only records the wish; the next update() plans it. The polygon is not checked against the mesh
// here: if it is gone by then, CheckPaths moves the target to the nearest one. A zero `ref` is
// refused and leaves the former target in force.
bool CrowdSim::requestMoveTarget(int idx, dtPolyRef ref, const float* pos) {
  if (idx < 0 || idx >= maxAgents_ || !ref) return false;
  dtCrowdAgent& ag = At(idx);
  ag.targetRef = ref;
  dtVcopy(ag.targetPos, pos);
  ag.targetPathqRef = DT_PATHQ_INVALID;
  // Marks a fresh target, so that PlanPaths does not try to build on the old corridor.
  ag.targetReplan = false;
  ag.targetState = DT_CROWDAGENT_TARGET_REQUESTING;
  return true;
}

bool CrowdSim::resetMoveTarget(int idx) {
  if (idx < 0 || idx >= maxAgents_) return false;
  dtCrowdAgent& ag = At(idx);
  ag.targetRef = 0;
  dtVset(ag.targetPos, 0, 0, 0);
  // Steer leaves the desired velocity alone for an agent without a target, so without this the
  // agent would walk on in its last direction.
  dtVset(ag.dvel, 0, 0, 0);
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = false;
  ag.targetState = DT_CROWDAGENT_TARGET_NONE;
  return true;
}

template <typename Phase>
void CrowdSim::ForWalking(Phase phase) {
  auto body = [&](int begin, int end, int worker) {
    Scratch& s = scratch_[static_cast<std::size_t>(worker)];
    for (int i = begin; i < end; ++i) {
      const int idx = walking_[static_cast<std::size_t>(i)];
      phase(At(idx), idx, i, s);
    }
  };
  workers_->For(static_cast<int>(walking_.size()), body);
}

bool CrowdSim::AllOnMesh(dtCrowdAgent& ag, dtNavMeshQuery* query) const {
  return ag.corridor.getPathCount() > 0 &&
         ag.corridor.isValid(ag.corridor.getPathCount(), query, &filter_) &&
         (!Planning(ag) || query->isValidPolyRef(ag.targetRef, &filter_));
}

void CrowdSim::CheckPaths(float dt) {
  // Each corridor is checked on its own; the paths it asks for are planned in index order.
  for (Scratch& s : scratch_) {
    s.planning.clear();
    s.topologyDue = -1;
  }
  ForWalking([&](dtCrowdAgent& ag, int idx, int, Scratch& s) {
    CheckPath(ag, idx, dt, s);
    if (ag.state != DT_CROWDAGENT_STATE_WALKING) {
      presence_[static_cast<std::size_t>(idx)] = Presence::kOffMesh;
      return;
    }
    if (!Planning(ag)) return;
    const unsigned char state = ag.targetState;
    if (state == DT_CROWDAGENT_TARGET_REQUESTING ||
        state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
        state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
      s.planning.push_back(idx);
    if (!(ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO)) return;
    // Kept here, where the agent is at hand: planning paths, which comes between, leaves an
    // agent planning if it was. The longest without it is due, the lowest index among equals.
    ag.topologyOptTime += dt;
    if (ag.topologyOptTime < kTopologyInterval) return;
    if (s.topologyDue < 0 || ag.topologyOptTime > s.topologyTime ||
        (ag.topologyOptTime == s.topologyTime && idx < s.topologyDue)) {
      s.topologyDue = idx;
      s.topologyTime = ag.topologyOptTime;
    }
  });
  // Those it left off the navmesh no longer walk.
  std::erase_if(walking_, [&](int idx) {
    return presence_[static_cast<std::size_t>(idx)] != Presence::kWalking;
  });
}

void CrowdSim::CheckPath(dtCrowdAgent& ag, int idx, float dt, Scratch& s) {
  dtNavMeshQuery* query = s.query;
  ag.targetReplanTime += dt;
  bool replan = false;
  // Polygons go only when the navmesh changes, and every one an agent takes up later comes from
  // the navmesh as it is: once all of an agent's are found still there, none need looking at
  // again until the next change.
  std::uint8_t& unchanged = onUnchangedMesh_[static_cast<std::size_t>(idx)];
  if (!unchanged) unchanged = AllOnMesh(ag, query);
  // The polygon under the agent went (an obstacle carved it away): find the nearest.
  dtPolyRef agentRef = ag.corridor.getFirstPoly();
  float agentPos[3];
  dtVcopy(agentPos, ag.npos);
  if (!unchanged && !query->isValidPolyRef(agentRef, &filter_)) {
    float nearest[3];
    dtVcopy(nearest, agentPos);
    agentRef = 0;
    query->findNearestPoly(ag.npos, halfExtents_, &filter_, &agentRef, nearest);
    dtVcopy(agentPos, nearest);
    if (!agentRef) {
      ag.corridor.reset(0, agentPos);
      ag.partial = false;
      ag.boundary.reset();
      ag.state = DT_CROWDAGENT_STATE_INVALID;
      return;
    }
    ag.corridor.fixPathStart(agentRef, agentPos);
    ag.boundary.reset();
    dtVcopy(ag.npos, agentPos);
    replan = true;
  }
  if (!Planning(ag)) return;
  if (!unchanged && ag.targetState != DT_CROWDAGENT_TARGET_FAILED &&
      !query->isValidPolyRef(ag.targetRef, &filter_)) {
    float nearest[3];
    dtVcopy(nearest, ag.targetPos);
    ag.targetRef = 0;
    query->findNearestPoly(ag.targetPos, halfExtents_, &filter_, &ag.targetRef, nearest);
    dtVcopy(ag.targetPos, nearest);
    replan = true;
  }
  if (!ag.targetRef) {
    ag.corridor.reset(agentRef, agentPos);
    ag.partial = false;
    ag.targetState = DT_CROWDAGENT_TARGET_NONE;
  }
  if (!unchanged && !ag.corridor.isValid(kCheckLookAhead, query, &filter_)) replan = true;
  if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.targetReplanTime > kReplanDelay &&
      ag.corridor.getPathCount() < kCheckLookAhead && ag.corridor.getLastPoly() != ag.targetRef)
    replan = true;
  if (replan && ag.targetState != DT_CROWDAGENT_TARGET_NONE) {
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = true;
    ag.targetState = DT_CROWDAGENT_TARGET_REQUESTING;
  }
}

void CrowdSim::GatherChecks() {
  planning_.clear();
  topologyDue_ = -1;
  float longest = 0.0f;
  for (const Scratch& s : scratch_) {
    planning_.insert(planning_.end(), s.planning.begin(), s.planning.end());
    if (s.topologyDue < 0) continue;
    if (topologyDue_ < 0 || s.topologyTime > longest ||
        (s.topologyTime == longest && s.topologyDue < topologyDue_)) {
      topologyDue_ = s.topologyDue;
      longest = s.topologyTime;
    }
  }
  std::sort(planning_.begin(), planning_.end());
}

void CrowdSim::PlanPaths() {
  dtNavMeshQuery* query = scratch_[0].query;
  // The longest-waiting first, in index order among equals.
  auto oldest = [&](unsigned char state, std::vector<int>& out) {
    out.clear();
    for (const int idx : planning_)
      if (At(idx).targetState == state) out.push_back(idx);
    const auto byAge = [&](int a, int b) {
      const float ta = At(a).targetReplanTime;
      const float tb = At(b).targetReplanTime;
      return ta != tb ? ta > tb : a < b;
    };
    const std::size_t n = std::min<std::size_t>(out.size(), kPathRequestsPerStep);
    std::partial_sort(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), byAge);
    out.resize(n);
  };
  // Every new request gets a quick search at once: a short way is walked from the next step.
  for (const int idx : planning_) {
    dtCrowdAgent& ag = At(idx);
    if (ag.targetState != DT_CROWDAGENT_TARGET_REQUESTING) continue;
    const dtPolyRef* path = ag.corridor.getPath();
    const int npath = ag.corridor.getPathCount();
    dtPolyRef quick[kQuickPathPolys];
    int count = 0;
    float reqPos[3];
    query->initSlicedFindPath(path[0], ag.targetRef, ag.npos, ag.targetPos, &filter_);
    query->updateSlicedFindPath(kQuickSearchIterations, nullptr);
    const dtStatus status =
        ag.targetReplan
            ? query->finalizeSlicedFindPathPartial(path, npath, quick, &count, kQuickPathPolys)
            : query->finalizeSlicedFindPath(quick, &count, kQuickPathPolys);
    if (!dtStatusFailed(status) && count > 0) {
      if (quick[count - 1] != ag.targetRef) {
        const dtStatus inside =
            query->closestPointOnPoly(quick[count - 1], ag.targetPos, reqPos, nullptr);
        if (dtStatusFailed(inside)) count = 0;
      } else {
        dtVcopy(reqPos, ag.targetPos);
      }
    } else {
      count = 0;
    }
    if (!count) {
      dtVcopy(reqPos, ag.npos);
      quick[0] = path[0];
      count = 1;
    }
    ag.corridor.setCorridor(reqPos, quick, count);
    ag.boundary.reset();
    ag.partial = false;
    if (quick[count - 1] == ag.targetRef) {
      ag.targetState = DT_CROWDAGENT_TARGET_VALID;
      ag.targetReplanTime = 0;
    } else {
      ag.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
    }
  }
  // Longer ways go to the path queue, the longest-waiting first, a few per step.
  std::vector<int>& picked = sorted_;  // free until the grid is built
  oldest(DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE, picked);
  for (const int idx : picked) {
    dtCrowdAgent& ag = At(idx);
    ag.targetPathqRef = pathQueue_.request(ag.corridor.getLastPoly(), ag.targetRef,
                                           ag.corridor.getTarget(), ag.targetPos, &filter_);
    if (ag.targetPathqRef != DT_PATHQ_INVALID)
      ag.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
  }
  pathQueue_.update(kPathQueueIterations);
  for (const int idx : planning_) {
    dtCrowdAgent& ag = At(idx);
    if (ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) MergeQueuedPath(ag);
  }
}

// Appends a finished queue result to the corridor the agent has been walking. While the search is
// still running it changes nothing and is called again next step.
void CrowdSim::MergeQueuedPath(dtCrowdAgent& ag) {
  const dtStatus status = pathQueue_.getRequestStatus(ag.targetPathqRef);
  if (dtStatusFailed(status)) {
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetState =
        ag.targetRef ? DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE : DT_CROWDAGENT_TARGET_FAILED;
    // Back to age zero, so a failed request queues up behind those that have waited longer.
    ag.targetReplanTime = 0;
    return;
  }
  if (!dtStatusSucceed(status)) return;
  const dtPolyRef* path = ag.corridor.getPath();
  const int npath = ag.corridor.getPathCount();
  float targetPos[3];
  dtVcopy(targetPos, ag.targetPos);
  dtPolyRef* res = pathResult_.data();
  int nres = 0;
  const dtStatus got = pathQueue_.getPathResult(ag.targetPathqRef, res, &nres, kMaxPathResult);
  ag.targetPathqRef = DT_PATHQ_INVALID;
  bool valid = !dtStatusFailed(got) && nres > 0;
  ag.partial = dtStatusDetail(got, DT_PARTIAL_RESULT);
  // The queue planned from where the corridor ended when it was asked: join the two there.
  if (valid && path[npath - 1] != res[0]) valid = false;
  if (valid) {
    if (npath > 1) {
      // Cuts the tail if the joined path would be too long: 9 polygons kept from the corridor
      // leave room for 247. The target is then moved onto the last polygon that remained, further
      // down.
      if ((npath - 1) + nres > kMaxPathResult) nres = kMaxPathResult - (npath - 1);
      // The shared polygon is taken from the result: corridor A, B, C and result C, D, E shift the
      // result by two, copy A, B in front and give A, B, C, D, E.
      std::memmove(res + npath - 1, res, sizeof(dtPolyRef) * Count(nres));
      std::memcpy(res, path, sizeof(dtPolyRef) * Count(npath - 1));
      nres += npath - 1;
      // Remove trackbacks: A, B, A becomes A.
      for (int j = 0; j < nres; ++j) {
        if (j - 1 >= 0 && j + 1 < nres && res[j - 1] == res[j + 1]) {
          std::memmove(res + (j - 1), res + (j + 1), sizeof(dtPolyRef) * Count(nres - (j + 1)));
          nres -= 2;
          // Steps back so that the new neighbours are compared too: A, B, C, B, A first becomes A,
          // B, A and then A.
          j -= 2;
        }
      }
    }
    if (res[nres - 1] != ag.targetRef) {
      float nearest[3];
      const dtStatus inside =
          scratch_[0].query->closestPointOnPoly(res[nres - 1], targetPos, nearest, nullptr);
      if (dtStatusSucceed(inside))
        dtVcopy(targetPos, nearest);
      else
        valid = false;
    }
  }
  if (valid) {
    ag.corridor.setCorridor(targetPos, res, nres);
    ag.boundary.reset();
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
  } else {
    // Stays so until CheckPaths finds the agent's footing or corridor broken, or a new target is
    // requested.
    ag.targetState = DT_CROWDAGENT_TARGET_FAILED;
  }
  ag.targetReplanTime = 0;
}

void CrowdSim::OptimizeTopology() {
  // One agent per step, the one whose corridor went longest without it.
  if (topologyDue_ < 0) return;
  dtCrowdAgent& ag = At(topologyDue_);
  ag.corridor.optimizePathTopology(scratch_[0].query, &filter_);
  ag.topologyOptTime = 0;
}

void CrowdSim::BuildGrid() {
  // Walking agents sorted by cell (counting sort, index order within a cell): built once per
  // step, then every agent's search reads it.
  float lo[2] = {1e30f, 1e30f};
  float hi[2] = {-1e30f, -1e30f};
  for (const int idx : walking_) {
    const float* p = At(idx).npos;
    lo[0] = std::min(lo[0], p[0]);
    lo[1] = std::min(lo[1], p[2]);
    hi[0] = std::max(hi[0], p[0]);
    hi[1] = std::max(hi[1], p[2]);
  }
  sorted_.clear();
  if (walking_.empty()) {
    gridW_ = gridH_ = 0;
    return;
  }
  // Cells of an agent's width, coarser only where the park is spread wide: a search looks at the
  // cells its range overlaps, nearest first, and stops once the nearest few are found.
  float size = cellSize_;
  const long maxCells = static_cast<long>(walking_.size()) * kCellsPerAgent + 16;
  auto cells = [&](float s) {
    const long w = static_cast<long>((hi[0] - lo[0]) / s) + 1;
    return w * (static_cast<long>((hi[1] - lo[1]) / s) + 1);
  };
  while (cells(size) > maxCells) size *= 2.0f;
  gridCell_ = size;
  gridMin_[0] = lo[0];
  gridMin_[1] = lo[1];
  gridW_ = static_cast<int>((hi[0] - lo[0]) / size) + 1;
  gridH_ = static_cast<int>((hi[1] - lo[1]) / size) + 1;
  cellStart_.assign(static_cast<std::size_t>(gridW_ * gridH_ + 1), 0);
  for (const int idx : walking_) {
    const float* p = At(idx).npos;
    const int cx = std::min(gridW_ - 1, static_cast<int>((p[0] - lo[0]) / size));
    const int cz = std::min(gridH_ - 1, static_cast<int>((p[2] - lo[1]) / size));
    const int cell = cz * gridW_ + cx;
    cellOf_[static_cast<std::size_t>(idx)] = cell;
    ++cellStart_[static_cast<std::size_t>(cell) + 1];
  }
  for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  sorted_.resize(walking_.size());
  fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (const int idx : walking_)
    sorted_[static_cast<std::size_t>(fill_[static_cast<std::size_t>(CellOf(idx))]++)] = idx;
  cellmates_.resize(sorted_.size());
  for (std::size_t k = 0; k < sorted_.size(); ++k) {
    const dtCrowdAgent& ag = At(sorted_[k]);
    cellmates_[k] = {ag.npos[0], ag.npos[2], ag.npos[1], ag.params.height * 0.5f,
                     ag.vel[0],  ag.vel[1],  ag.vel[2], sorted_[k]};
    slotOf_[static_cast<std::size_t>(sorted_[k])] = static_cast<int>(k);
    radius_[k] = ag.params.radius;
  }
}

float CrowdSim::SixthNearestBound(const dtCrowdAgent& ag, int self, float range) const {
  // Last step's neighbours where they are now: if all are still about, the nearest few are no
  // farther than the farthest of them. Neighbours change little from step to step.
  float bound = dtSqr(range);
  if (ag.nneis < DT_CROWDAGENT_MAX_NEIGHBOURS) return bound;
  float farthest = 0.0f;
  for (int j = 0; j < ag.nneis; ++j) {
    const int other = ag.neis[j].idx;
    const auto slot = static_cast<std::size_t>(slotOf_[static_cast<std::size_t>(other)]);
    if (other == self || slot >= cellmates_.size() || cellmates_[slot].idx != other) return bound;
    const Cellmate& nei = cellmates_[slot];
    const float dx = ag.npos[0] - nei.x;
    const float dz = ag.npos[2] - nei.z;
    const float distSqr = dx * dx + dz * dz;
    if (distSqr > bound ||
        std::fabs(ag.npos[1] - nei.y) >= ag.params.height * 0.5f + nei.halfHeight)
      return bound;
    farthest = std::max(farthest, distSqr);
  }
  return farthest;
}

void CrowdSim::FindNeighbours(dtCrowdAgent& ag, int slot) {
  const float range = ag.params.collisionQueryRange;
  const int self = static_cast<int>(&ag - agents_.get());
  const float bound = SixthNearestBound(ag, self, range);
  constexpr int kMax = DT_CROWDAGENT_MAX_NEIGHBOURS;
  ag.nneis = 0;
  Contacts& contacts = contacts_[static_cast<std::size_t>(slot)];
  contacts.count = 0;
  if (gridW_ == 0) return;
  // The agent and its list in locals: writing the list into the agent as it grows would have
  // its position read again after every write.
  const float px = ag.npos[0];
  const float py = ag.npos[1];
  const float pz = ag.npos[2];
  const float halfHeight = ag.params.height * 0.5f;
  // Grid coordinates, in cells; the agent is one of those the grid was built round, so they are
  // not negative.
  const float fx = (px - gridMin_[0]) / gridCell_;
  const float fz = (pz - gridMin_[1]) / gridCell_;
  // Squared, in metres: the farthest a neighbour may be, the sixth nearest once six are found.
  float worst = bound;
  // Every candidate within reach is noted first, with no branch on whether it is (most are
  // turned away, and which ones cannot be foreseen), and the nearest six chosen from the notes
  // after each row. A note is the squared distance's bits above the agent's index: distances
  // are not negative, so the notes order as the distances do, then the indices, and the choice
  // never depends on the scan.
  constexpr int kNotes = 64;
  std::uint64_t notes[kNotes];
  int noted = 0;
  int chosen = 0;  // the first notes, the nearest so far in order, at most six
  auto choose = [&] {
    int m = chosen;
    for (int i = chosen; i < noted; ++i) {
      const std::uint64_t note = notes[i];
      int at = m;
      while (at > 0 && notes[at - 1] > note) --at;
      if (at >= kMax) continue;
      for (int j = std::min(m, kMax - 1); j > at; --j) notes[j] = notes[j - 1];
      notes[at] = note;
      m = std::min(m + 1, kMax);
    }
    noted = chosen = m;
    if (m == kMax) worst = std::bit_cast<float>(static_cast<std::uint32_t>(notes[kMax - 1] >> 32));
  };
  auto consider = [&](int k) {
    const Cellmate& nei = cellmates_[static_cast<std::size_t>(k)];
    const float dx = px - nei.x;
    const float dz = pz - nei.z;
    const float distSqr = dx * dx + dz * dz;
    const bool within = distSqr <= worst;
    const bool level = std::fabs(py - nei.y) < halfHeight + nei.halfHeight;
    notes[noted] = static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(distSqr)) << 32 |
                   static_cast<std::uint32_t>(nei.idx);
    noted += static_cast<int>(within & level & (k != slot));
    if (noted == kNotes) choose();
  };
  // The cells the bound reaches into, a hair wider than it so that rounding never leaves out a
  // neighbour right at its edge: looking at more cells changes nothing found, only the cost.
  const float reach = std::sqrt(bound) / gridCell_ + kCellMargin;
  const int x0 = std::max(0, CellBelow(fx - reach));
  const int x1 = std::min(gridW_ - 1, CellBelow(fx + reach));
  const int z0 = std::max(0, CellBelow(fz - reach));
  const int z1 = std::min(gridH_ - 1, CellBelow(fz + reach));
  auto run = [&](int z, int xa, int xb) {
    const int* starts = &cellStart_[static_cast<std::size_t>(z * gridW_)];
    const int end = starts[xb + 1];
    for (int k = starts[xa]; k < end; ++k) consider(k);
  };
  if (bound < dtSqr(range) || (x1 - x0 <= 2 && z1 - z0 <= 2)) {
    // Where the last six bound the search, the bound is where the farthest of them is now,
    // hardly farther than the sixth nearest: the block of cells it reaches into, a run of
    // the sorted agents per row, is what narrowing the rows as below would look at anyway, and
    // costs a root and a choice per row less. Within the agent's cell and the eight round it (a
    // step's reach is under a cell) the same holds with few about.
    for (int z = z0; z <= z1; ++z) run(z, x0, x1);
  } else {
    // Rows of cells outwards from the agent's own, each scanned as one run across the width the
    // range still allows there: once the nearest few are found the rows narrow, and rows
    // farther than all of them are left out, however wide the range.
    const int cz = CellBelow(fz);
    auto row = [&](int z, float gap) {
      const float half = std::sqrt(std::max(0.0f, worst - dtSqr(gap))) / gridCell_ + kCellMargin;
      const int xa = std::max(x0, CellBelow(fx - half));
      const int xb = std::min(x1, CellBelow(fx + half));
      if (xa <= xb) run(z, xa, xb);
      choose();
    };
    if (cz >= z0 && cz <= z1) row(cz, 0.0f);
    for (int r = 1;; ++r) {
      // How far the rows r below and above lie from the agent, in metres.
      const float below = (fz - static_cast<float>(cz - r + 1)) * gridCell_;
      const float above = (static_cast<float>(cz + r) - fz) * gridCell_;
      const bool down = cz - r >= z0 && dtSqr(below) <= worst;
      const bool up = cz + r <= z1 && dtSqr(above) <= worst;
      // Both only grow farther, and the sixth nearest only nearer.
      if (!down && !up) break;
      if (down) row(cz - r, below);
      if (up) row(cz + r, above);
    }
  }
  choose();
  for (int j = 0; j < chosen; ++j) {
    const int other = static_cast<int>(static_cast<std::uint32_t>(notes[j]));
    ag.neis[j] = {other, std::bit_cast<float>(static_cast<std::uint32_t>(notes[j] >> 32))};
    contacts.slots[j] = slotOf_[static_cast<std::size_t>(other)];
  }
  ag.nneis = chosen;
  contacts.count = chosen;
}

int CrowdSim::FindCorners(dtCrowdAgent& ag, Scratch& s) {
  dtPathCorridor& corridor = ag.corridor;
  if (corridor.getPathCount() != 1)
    return corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys,
                                DT_CROWDAGENT_MAX_CORNERS, s.query, &filter_);
  // The target lies on the polygon the agent stands on: the only corner is the target, held to
  // that polygon, and none once the agent is on it. The string pulling would find the same.
  // Where the target is held to stays the same for as long as the polygon and the target do.
  EndOnPolygon& known = endOnPolygon_[static_cast<std::size_t>(&ag - agents_.get())];
  const dtPolyRef poly = corridor.getFirstPoly();
  const float* target = corridor.getTarget();
  if (known.poly != poly || !std::equal(target, target + 3, known.target)) {
    known.poly = 0;
    if (dtStatusFailed(s.query->closestPointOnPolyBoundary(poly, target, known.end))) return 0;
    known.poly = poly;
    dtVcopy(known.target, target);
  }
  if (dtVdist2DSqr(known.end, corridor.getPos()) <= dtSqr(kMinCornerDistance)) return 0;
  dtVcopy(ag.cornerVerts, known.end);
  ag.cornerFlags[0] = DT_STRAIGHTPATH_END;
  ag.cornerPolys[0] = 0;
  return 1;
}

void CrowdSim::Steer(dtCrowdAgent& ag, int slot, Scratch& s) {
  const bool avoids = ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE;
  // Only avoidance looks at the walls round the agent.
  if (avoids) {
    const float updateThr = ag.params.collisionQueryRange * 0.25f;
    if (dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > dtSqr(updateThr) ||
        !ag.boundary.isValid(s.query, &filter_))
      ag.boundary.update(ag.corridor.getFirstPoly(), ag.npos, ag.params.collisionQueryRange,
                         s.query, &filter_);
  }
  FindNeighbours(ag, slot);
  if (!Planning(ag)) {
    ag.ncorners = 0;
    return;
  }
  ag.ncorners = FindCorners(ag, s);
  // Shortcuts are looked for every other step, agents taking turns; an agent whose next corner
  // is its path's end already heads straight there.
  const bool straight = ag.ncorners == 1 && (ag.cornerFlags[0] & DT_STRAIGHTPATH_END);
  const bool turn = ((step_ + static_cast<unsigned>(&ag - agents_.get())) & 1u) == 0;
  if ((ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag.ncorners > 0 && !straight && turn) {
    const float* target = &ag.cornerVerts[dtMin(1, ag.ncorners - 1) * 3];
    ag.corridor.optimizePathVisibility(target, ag.params.pathOptimizationRange, s.query, &filter_);
  }
  float dvel[3] = {0, 0, 0};
  if (ag.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)
    SmoothSteerDirection(ag, dvel);
  else
    StraightSteerDirection(ag, dvel);
  const float slowDownRadius = ag.params.radius * 2.0f;
  const float speedScale = DistanceToGoal(ag, slowDownRadius) / slowDownRadius;
  ag.desiredSpeed = ag.params.maxSpeed;
  dtVscale(ag.dvel, dvel, ag.desiredSpeed * speedScale);
}

void CrowdSim::Separate(dtCrowdAgent& ag) const {
  if (!Planning(ag) || !(ag.params.updateFlags & DT_CROWD_SEPARATION) ||
      !(ag.params.separationWeight > 0))
    return;
  const float separationDist = ag.params.collisionQueryRange;
  const float invSeparationDist = 1.0f / separationDist;
  float disp[3] = {0, 0, 0};
  float w = 0;
  for (int j = 0; j < ag.nneis; ++j) {
    // Where the neighbour came into the step, which is where it still is while agents steer.
    const Cellmate& nei = cellmates_[Slot(ag.neis[j].idx)];
    float diff[3] = {ag.npos[0] - nei.x, 0, ag.npos[2] - nei.z};
    const float distSqr = dtVlenSqr(diff);
    if (distSqr < 0.00001f || distSqr > dtSqr(separationDist)) continue;
    const float dist = std::sqrt(distSqr);
    const float weight = ag.params.separationWeight * (1.0f - dtSqr(dist * invSeparationDist));
    dtVmad(disp, disp, diff, weight / dist);
    w += 1.0f;
  }
  if (w > 0.0001f) {
    dtVmad(ag.dvel, ag.dvel, disp, 1.0f / w);
    const float speedSqr = dtVlenSqr(ag.dvel);
    const float desiredSqr = dtSqr(ag.desiredSpeed);
    if (speedSqr > desiredSqr) dtVscale(ag.dvel, ag.dvel, desiredSqr / speedSqr);
  }
}

// Types beyond the last set use the last set, so the index stays within the array.
const dtObstacleAvoidanceParams& CrowdSim::AvoidanceFor(const dtCrowdAgent& ag) const {
  const int last = DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS - 1;
  return avoidanceParams_[std::min<int>(ag.params.obstacleAvoidanceType, last)];
}

bool CrowdSim::OnCollisionCourse(const dtCrowdAgent& ag) const {
  // Walls near by: leave it to the sampling, which keeps the agent off them.
  for (int j = 0; j < ag.boundary.getSegmentCount(); ++j) {
    const float* seg = ag.boundary.getSegment(j);
    if (dtTriArea2D(ag.npos, seg, seg + 3) >= 0.0f) return true;
  }
  const float horizon = AvoidanceFor(ag).horizTime;
  for (int j = 0; j < ag.nneis; ++j) {
    const int other = ag.neis[j].idx;
    const Cellmate& was = cellmates_[Slot(other)];
    const float reach = ag.params.radius + radius_[Slot(other)];
    // Where the neighbour is relative to the agent, and how fast that closes at the velocities
    // each has now and each wants.
    const float px = was.x - ag.npos[0];
    const float pz = was.z - ag.npos[2];
    for (const float* mine : {ag.vel, ag.dvel}) {
      const float vx = mine[0] - was.vx;
      const float vz = mine[2] - was.vz;
      const float vv = vx * vx + vz * vz;
      const float t = vv > 0.0f ? std::clamp((px * vx + pz * vz) / vv, 0.0f, horizon) : 0.0f;
      const float cx = px - vx * t;
      const float cz = pz - vz * t;
      if (cx * cx + cz * cz < reach * reach) return true;
    }
  }
  return false;
}

// Repeats the last sampled choice if little has changed. True means nvel is set; counting down the
// uses is left to Avoid.
bool CrowdSim::Reuse(dtCrowdAgent& ag, int idx) const {
  const Choice& c = choices_[static_cast<std::size_t>(idx)];
  if (c.uses <= 0 || c.neighbours != NeighbourMix(ag)) return false;
  const float dx = ag.dvel[0] - c.wanted[0];
  const float dz = ag.dvel[2] - c.wanted[1];
  if (dx * dx + dz * dz > dtSqr(kReuseDrift * ag.desiredSpeed)) return false;
  // The same swerve from what it wants now.
  ag.nvel[0] = c.chosen[0] + dx;
  ag.nvel[1] = 0.0f;
  ag.nvel[2] = c.chosen[1] + dz;
  return true;
}

void CrowdSim::Avoid(dtCrowdAgent& ag, int idx, Scratch& s) {
  Choice& choice = choices_[static_cast<std::size_t>(idx)];
  if (!(ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) || !OnCollisionCourse(ag)) {
    choice.uses = 0;
    dtVcopy(ag.nvel, ag.dvel);
    return;
  }
  if (Reuse(ag, idx)) {
    --choice.uses;
    return;
  }
  s.sampler->Reset();
  // Neighbours as they came into the step: some may have moved on already.
  for (int j = 0; j < ag.nneis; ++j) {
    const int other = ag.neis[j].idx;
    const Cellmate& was = cellmates_[Slot(other)];
    const float pos[3] = {was.x, was.y, was.z};
    const float vel[3] = {was.vx, was.vy, was.vz};
    s.sampler->AddCircle(pos, radius_[Slot(other)], vel, At(other).dvel);
  }
  for (int j = 0; j < ag.boundary.getSegmentCount(); ++j) {
    const float* seg = ag.boundary.getSegment(j);
    if (dtTriArea2D(ag.npos, seg, seg + 3) < 0.0f) continue;
    s.sampler->AddSegment(seg, seg + 3);
  }
  s.sampler->Sample(ag.npos, ag.params.radius, ag.desiredSpeed, ag.vel, ag.dvel, ag.nvel,
                    AvoidanceFor(ag));
  choice = {{ag.dvel[0], ag.dvel[2]}, {ag.nvel[0], ag.nvel[2]}, NeighbourMix(ag), kReuseSteps};
}

void CrowdSim::Integrate(dtCrowdAgent& ag, int slot, float dt) {
  const float maxDelta = ag.params.maxAcceleration * dt;
  float dv[3];
  dtVsub(dv, ag.nvel, ag.vel);
  const float ds = dtVlen(dv);
  if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
  dtVadd(ag.vel, ag.vel, dv);
  if (dtVlen(ag.vel) > 0.0001f)
    dtVmad(ag.npos, ag.npos, ag.vel, dt);
  else
    dtVset(ag.vel, 0, 0, 0);
  const auto at = static_cast<std::size_t>(slot) * 2;
  resolved_[0][at] = ag.npos[0];
  resolved_[0][at + 1] = ag.npos[2];
}

void CrowdSim::Resolve(int slot, int pass) {
  const float* from = resolved_[pass % 2].data();
  float* to = resolved_[(pass + 1) % 2].data();
  const auto at = static_cast<std::size_t>(slot) * 2;
  const float x = from[at];
  const float z = from[at + 1];
  const Contacts& contacts = contacts_[static_cast<std::size_t>(slot)];
  std::uint8_t& moved = moved_[pass % 2][static_cast<std::size_t>(slot)];
  if (pass > 0) {
    // Where neither the agent nor any neighbour moved in the pass before, this one reads what
    // that one read, so it writes what that one wrote: where the agent already is.
    const std::uint8_t* before = moved_[(pass + 1) % 2].data();
    bool still = !before[slot];
    for (int j = 0; still && j < contacts.count; ++j) still = !before[contacts.slots[j]];
    if (still) {
      to[at] = x;
      to[at + 1] = z;
      moved = 0;
      return;
    }
  }
  const float radius = radius_[static_cast<std::size_t>(slot)];
  float disp[3] = {0, 0, 0};
  float w = 0;
  for (int j = 0; j < contacts.count; ++j) {
    const auto other = static_cast<std::size_t>(contacts.slots[j]);
    float diff[3] = {x - from[other * 2], 0, z - from[other * 2 + 1]};
    const float reach = radius + radius_[other];
    float dist = diff[0] * diff[0] + diff[2] * diff[2];
    if (dist > dtSqr(reach)) continue;
    dist = std::sqrt(dist);
    float pen = reach - dist;
    if (dist < 0.0001f) {
      // On top of each other: push apart sideways to the way each is heading.
      const int idx = cellmates_[static_cast<std::size_t>(slot)].idx;
      const float* dvel = At(idx).dvel;
      if (idx > cellmates_[other].idx)
        dtVset(diff, -dvel[2], 0, dvel[0]);
      else
        dtVset(diff, dvel[2], 0, -dvel[0]);
      pen = 0.01f;
    } else {
      pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolveFactor;
    }
    dtVmad(disp, disp, diff, pen);
    w += 1.0f;
  }
  if (w > 0.0001f) dtVscale(disp, disp, 1.0f / w);
  to[at] = x + disp[0];
  to[at + 1] = z + disp[2];
  moved = std::bit_cast<std::uint32_t>(to[at]) != std::bit_cast<std::uint32_t>(x) ||
          std::bit_cast<std::uint32_t>(to[at + 1]) != std::bit_cast<std::uint32_t>(z);
}

bool CrowdSim::MoveWithinFirstPolygon(dtCrowdAgent& ag, Scratch& s) {
  dtPathCorridor& corridor = ag.corridor;
  const dtPolyRef first = corridor.getFirstPoly();
  if (!dtVisfinite(ag.npos) || !dtVisfinite(corridor.getPos())) return false;
  const Footing& footing = FootingOf(first, &ag - agents_.get(), s);
  if (!footing.ground || !dtPointInPolygon(ag.npos, footing.verts, footing.nverts)) return false;
  // A corridor that comes back to its first polygon would be cut to where it does.
  const dtPolyRef* path = corridor.getPath();
  if (std::find(path + 1, path + corridor.getPathCount(), first) != path + corridor.getPathCount())
    return false;
  // Put on the ground as the move along the surface puts it, the height kept where there is
  // none. The corridor has no other way to set its position than that search, and the position
  // it hands out is its own, not a copy.
  float* pos = const_cast<float*>(corridor.getPos());
  float height = pos[1];
  if (footing.level)
    height = footing.y + 0.0f;  // as the ground's height is worked out there, -0 coming out as 0
  else
    s.query->getPolyHeight(first, ag.npos, &height);
  pos[0] = ag.npos[0];
  pos[1] = height;
  pos[2] = ag.npos[2];
  return true;
}

const CrowdSim::Footing& CrowdSim::FootingOf(dtPolyRef ref, std::ptrdiff_t idx, Scratch& s) {
  Footing& known = footings_[static_cast<std::size_t>(idx)];
  if (known.poly == ref) return known;
  known.poly = ref;
  known.ground = false;
  known.level = false;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(s.query->getAttachedNavMesh()->getTileAndPolyByRef(ref, &tile, &poly)) ||
      poly->getType() != DT_POLYTYPE_GROUND)
    return known;
  known.ground = true;
  known.nverts = poly->vertCount;
  for (int i = 0; i < known.nverts; ++i)
    dtVcopy(&known.verts[i * 3], &tile->verts[poly->verts[i] * 3]);
  known.y = known.verts[1];
  const dtPolyDetail& detail = tile->detailMeshes[poly - tile->polys];
  if (detail.triCount == 0) return known;
  for (int i = 0; i < known.nverts; ++i)
    if (known.verts[i * 3 + 1] != known.y) return known;
  for (unsigned i = 0; i < detail.vertCount; ++i)
    if (tile->detailVerts[(detail.vertBase + i) * 3 + 1] != known.y) return known;
  known.level = true;
  return known;
}

void CrowdSim::Settle(dtCrowdAgent& ag, Scratch& s) {
  // An agent that stood still this step is where its corridor already holds it, on the ground.
  const float* was = ag.corridor.getPos();
  if (ag.npos[0] != was[0] || ag.npos[1] != was[1] || ag.npos[2] != was[2]) {
    if (!MoveWithinFirstPolygon(ag, s)) ag.corridor.movePosition(ag.npos, s.query, &filter_);
    dtVcopy(ag.npos, ag.corridor.getPos());
  }
  if (!Planning(ag)) {
    ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
    ag.partial = false;
  }
}

void CrowdSim::update(float dt, NavWorkers& workers) {
  workers_ = &workers;
  ++step_;
  ListAgents();
  CheckPaths(dt);
  GatherChecks();
  PlanPaths();
  OptimizeTopology();
  BuildGrid();
  // The walking agents taken in the grid's order from here on, each step of an agent finds the
  // cells and neighbours the one before it used still in cache. No phase depends on the order.
  walking_.swap(sorted_);
  SteerAll(dt);
  AvoidAll(dt);
  ResolveAll();
}

void CrowdSim::ListAgents() {
  // On one thread in index order, which walks memory in order. Shared, those that walked the
  // step before in that step's grid order, so that the corridor check finds each agent's memory
  // with the worker that stepped it and leaves it there for steering; then any that joined
  // since, in index order. No phase depends on the order.
  if (workers_->workers() == 1) {
    walking_.clear();
    for (int i = 0; i < maxAgents_; ++i)
      if (presence_[static_cast<std::size_t>(i)] == Presence::kWalking) walking_.push_back(i);
    return;
  }
  std::vector<int>& joined = sorted_;  // free until the grid is built
  joined.clear();
  for (int i = 0; i < maxAgents_; ++i) {
    if (presence_[static_cast<std::size_t>(i)] != Presence::kWalking) continue;
    // The list is still the last step's, each agent at its slot.
    const auto slot = static_cast<std::size_t>(slotOf_[static_cast<std::size_t>(i)]);
    if (slot >= walking_.size() || walking_[slot] != i) joined.push_back(i);
  }
  std::erase_if(walking_, [&](int idx) {
    return presence_[static_cast<std::size_t>(idx)] != Presence::kWalking;
  });
  walking_.insert(walking_.end(), joined.begin(), joined.end());
}

void CrowdSim::SteerAll(float dt) {
  // Steering reads the neighbours as they came into the step (the grid's copy); avoidance also
  // their desired velocities, which steering writes, so it waits for the phase to end. An agent
  // that does not avoid needs nothing of the others' steering: it moves on at once, and its new
  // position is read only by the overlap passes.
  for (Scratch& s : scratch_) s.avoiding = 0;
  ForWalking([&](dtCrowdAgent& ag, int idx, int slot, Scratch& s) {
    Steer(ag, slot, s);
    Separate(ag);
    if (ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) {
      ++s.avoiding;
      return;
    }
    Avoid(ag, idx, s);
    Integrate(ag, slot, dt);
  });
  load_ = static_cast<int>(walking_.size());
  for (const Scratch& s : scratch_) load_ += s.avoiding;
}

void CrowdSim::AvoidAll(float dt) {
  if (load_ == static_cast<int>(walking_.size())) return;  // none avoids
  ForWalking([&](dtCrowdAgent& ag, int idx, int slot, Scratch& s) {
    if (!(ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) return;
    Avoid(ag, idx, s);
    Integrate(ag, slot, dt);
  });
}

void CrowdSim::ResolveAll() {
  for (int pass = 0; pass < kCollisionIterations - 1; ++pass)
    ForWalking([&](dtCrowdAgent&, int, int slot, Scratch&) { Resolve(slot, pass); });
  SettleAll();
}

void CrowdSim::SettleAll() {
  // The last pass, each agent then put where it ended on the navmesh.
  constexpr int pass = kCollisionIterations - 1;
  ForWalking([&](dtCrowdAgent& ag, int, int slot, Scratch& s) {
    Resolve(slot, pass);
    const auto at = static_cast<std::size_t>(slot) * 2;
    ag.npos[0] = resolved_[(pass + 1) % 2][at];
    ag.npos[2] = resolved_[(pass + 1) % 2][at + 1];
    Settle(ag, s);
  });
}

}  // namespace engine
