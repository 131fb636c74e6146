#pragma once

namespace engine {

/// Makes NavWalkable, NavObstacle and NavMeshAgent nameable in scene files.
void RegisterNavComponents();

}  // namespace engine
