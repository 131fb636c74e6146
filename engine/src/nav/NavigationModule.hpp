#pragma once
#include <string>
#include <vector>

#include "engine/core/EngineModule.hpp"
#include "nav/AgentCrowd.hpp"
#include "nav/NavBuildInput.hpp"
#include "nav/NavFootprint.hpp"
#include "nav/NavMeshTiles.hpp"

namespace engine {

class NavWalkable;
class NavObstacle;
class NavMeshAgent;

/// Navigation's part of the frame loop: keeps the navmesh in step with the registered walkables
/// and obstacles and moves the agents, once per fixed step before physics. All navigation state
/// lives here, so Application::Reset takes it all away.
class NavigationModule final : public EngineModule {
public:

  /// The module, created and added to the application on first use.
  static NavigationModule& Get();
  /// The module if it exists (components leaving after a Reset find none).
  static NavigationModule* Find() { return Modules::Find<NavigationModule>(); }

  NavigationModule();
  ModuleOrder order() const override { return ModuleOrder::Navigation; }
  void FixedStep(float dt) override;
  /// Carries walking agents on past their last fixed-step pose, so they move every frame.
  void AfterFixedSteps() override;

  void AddWalkable(NavWalkable& walkable);
  void RemoveWalkable(NavWalkable& walkable);
  void AddObstacle(NavObstacle& obstacle);
  void RemoveObstacle(NavObstacle& obstacle);

  /// Bakes, rebuilds changed tiles and places new agents as needed, so queries see the scene as
  /// it is now.
  void Sync();
  /// Bakes at once; false when the navmesh came out empty.
  bool Bake();

  const NavMeshTiles& tiles() const { return tiles_; }
  AgentCrowd& crowd() { return crowd_; }

private:
  struct ObstacleRecord {
    NavObstacle* obstacle;
    ObstacleFootprint carved;  // what the navmesh currently has cut out for it
    std::string problem;       // last reported fault, so it is logged once
    ObstacleShapeKey shape;    // the pose and shape `carved` was worked out from
    bool measured = false;     // false until the first footprint
  };

  /// Refreshes an obstacle's footprint when it moved or its shape changed; true when the carved
  /// area changed.
  bool Refresh(ObstacleRecord& record);
  void TrackObstacles();
  NavBuildInput& InputWithObstacles();

  std::vector<NavWalkable*> walkables_;
  std::vector<ObstacleRecord> obstacles_;
  NavBuildInput input_;
  NavMeshTiles tiles_;
  AgentCrowd crowd_;
  bool bakeNeeded_ = true;
  bool obstaclesAdded_ = false;
};

}  // namespace engine
