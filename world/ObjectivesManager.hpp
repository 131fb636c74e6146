#pragma once
#include <vector>

#include "core/KLBehaviour.hpp"
#include "core/ObjectiveGuide.hpp"
#include "engine/render/DashedLineRenderer.hpp"
#include "engine/scene/Transform.hpp"

namespace menagerie {

/// The tutorial's guide: a dashed line on the ground from the keeper to the current objective,
/// its dashes marching towards it. Each tutorial event, the first time it happens, moves the line
/// on to the next objective; after the last one the line goes away and the whole tutorial is
/// stored as done. Neither the index nor the line's state is saved: the game controller replays
/// the stored steps through the ObjectiveGuide calls at start.
class ObjectivesManager : public KLBehaviour, public ObjectiveGuide {
public:
  engine::Ref<engine::DashedLineRenderer> line;
  /// Seconds the dashes take to march one dash-and-gap along the line.
  float speedDash = 1.0f;
  /// The objectives in tutorial order.
  std::vector<engine::Ref<engine::Transform>> objectivesList;
  /// The objective the line points at.
  int currentObjectifIndex = 0;

  /// On to the next objective; at the last one, hides the line and stores all six tutorial steps
  /// as done (the index stays).
  void TryNextPoint() override;
  /// Hides the line for good: the tutorial is complete.
  void DisableLine() override;

  void Start() override;
  /// Keeps the line between the keeper and the current objective, hidden or not.
  void Update() override;

  static void Fields(engine::FieldList& f) {
    Behaviour::Fields(f);
    f("line", &ObjectivesManager::line, engine::kRequired)("speedDash", &ObjectivesManager::speedDash)(
        "objectivesList", &ObjectivesManager::objectivesList, engine::kRequired)("currentObjectifIndex",
                                                              &ObjectivesManager::currentObjectifIndex);
  }

private:
  /// The objective the line points at, or null when the index is off the list or it is gone.
  const engine::Transform* _CurrentObjective() const;
  void _ScrollDashes();
};

}  // namespace menagerie
