/*
 * Turns registrations and obstacle movement into navmesh work, then drives the crowd over the
 * result. A changed walkable asks for a full bake, while an obstacle marks only the area it left
 * and the area it now covers. FixedStep measures the obstacles, lets Sync bake or rebuild, and
 * only then steps the agents, so they move on the current mesh.
 */
#include "nav/NavigationModule.hpp"

#include <algorithm>

#include "engine/core/Debug.hpp"
#include "engine/nav/NavObstacle.hpp"
#include "engine/nav/NavWalkable.hpp"
#include "engine/time/Time.hpp"
#include "nav/NavFootprint.hpp"

namespace engine {

NavigationModule& NavigationModule::Get() { return Modules::Obtain<NavigationModule>(); }

NavigationModule::NavigationModule() : crowd_(tiles_) {}

void NavigationModule::AddWalkable(NavWalkable& walkable) {
  walkables_.push_back(&walkable);
  bakeNeeded_ = true;
}

void NavigationModule::RemoveWalkable(NavWalkable& walkable) {
  std::erase(walkables_, &walkable);
  bakeNeeded_ = true;
}

void NavigationModule::AddObstacle(NavObstacle& obstacle) {
  obstacles_.push_back({&obstacle, {}, {}, {}, false});
  obstaclesAdded_ = true;
}

void NavigationModule::RemoveObstacle(NavObstacle& obstacle) {
  auto it = std::find_if(obstacles_.begin(), obstacles_.end(),
                         [&](const ObstacleRecord& r) { return r.obstacle == &obstacle; });
  if (it == obstacles_.end()) return;
  // The record holds the only note of the cut area, so it is marked before the record is erased.
  if (!it->carved.empty()) tiles_.MarkDirty(it->carved.min, it->carved.max);
  obstacles_.erase(it);
}

bool NavigationModule::Refresh(ObstacleRecord& record) {
  ObstacleShapeKey shape = ObstacleShapeKey::Of(*record.obstacle);
  // A NaN anywhere never compares equal, so a broken obstacle is looked at again every step;
  // its fault is still reported once.
  if (record.measured && shape == record.shape) return false;
  record.shape = shape;
  record.measured = true;
  std::string problem;
  ObstacleFootprint now = FootprintOf(*record.obstacle, problem);
  if (!problem.empty() && problem != record.problem)
    Debug::LogError("NavObstacle on '{}': {}; it carves nothing", record.obstacle->name(), problem);
  record.problem = std::move(problem);
  // Compared with the footprint last carved, not the one last measured, since that is what the
  // mesh still shows.
  if (!FootprintMoved(now, record.carved)) return false;
  if (!record.carved.empty()) tiles_.MarkDirty(record.carved.min, record.carved.max);
  if (!now.empty()) tiles_.MarkDirty(now.min, now.max);
  record.carved = std::move(now);
  return true;
}

void NavigationModule::TrackObstacles() {
  obstaclesAdded_ = false;
  for (ObstacleRecord& r : obstacles_) Refresh(r);
}

NavBuildInput& NavigationModule::InputWithObstacles() {
  // The list points into obstacles_, whose records move when it grows or one is erased, so it is
  // collected afresh before each build.
  input_.obstacles.clear();
  for (const ObstacleRecord& r : obstacles_)
    if (!r.carved.empty()) input_.obstacles.push_back(&r.carved);
  return input_;
}

bool NavigationModule::Bake() {
  bakeNeeded_ = false;
  // The ground gathered here is kept and used again by later partial rebuilds, until the next bake
  // replaces it.
  input_ = NavBuildInput{};
  for (const NavWalkable* w : walkables_) AppendWalkable(*w, input_);
  TrackObstacles();
  const bool needed = !walkables_.empty() || !obstacles_.empty() || crowd_.agentCount() > 0;
  bool baked = false;
  if (!input_.hasGround()) {
    tiles_.Clear();
    if (needed)
      Debug::LogError("Navigation: the loaded scenes have no usable walkable ground (an enabled "
                      "NavWalkable); the navmesh is empty and agents stay still");
  } else {
    baked = tiles_.Build(InputWithObstacles());
  }
  crowd_.Rebuild();
  return baked;
}

void NavigationModule::Sync() {
  if (bakeNeeded_) {
    Bake();
  } else {
    // Within FixedStep the flag is already cleared; this serves a Sync from elsewhere after an
    // obstacle was added.
    if (obstaclesAdded_) TrackObstacles();
    if (tiles_.hasDirtyTiles()) {
      glm::vec2 min, max;
      tiles_.RebuildDirty(InputWithObstacles(), min, max);
      crowd_.WakeWithin(min, max);
    }
  }
  crowd_.PlacePending();
}

void NavigationModule::FixedStep(float dt) {
  TrackObstacles();
  Sync();
  crowd_.Step(dt);
}

void NavigationModule::AfterFixedSteps() {
  // With a fraction of 0.5 and a step of 0.02 s, agents are carried 0.01 s ahead.
  crowd_.Extrapolate(Time::fixedStepFraction() * Time::fixedDeltaTime);
}

}  // namespace engine
