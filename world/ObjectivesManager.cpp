/*
 * Draws the guide line and keeps track of the objective it leads to. Start launches an endless
 * tween on the dash offset, while Update rewrites both ends of the line. TryNextPoint shares
 * currentObjectifIndex with Update, so a step forward shows at the next Update without further
 * work. The scrolling does not touch the end points, so the two run independently.
 */
#include "world/ObjectivesManager.hpp"

#include <cmath>

#include "core/DataManager.hpp"
#include "engine/core/Debug.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tweens.hpp"

namespace menagerie {

void ObjectivesManager::TryNextPoint() {
  // With three objectives the index goes 0, 1, 2; the third call leaves it at 2 and finishes the
  // tutorial instead.
  if (currentObjectifIndex + 1 < static_cast<int>(objectivesList.size())) {
    ++currentObjectifIndex;
    return;
  }
  DisableLine();
  if (DataManager* data = dataManager()) data->SetAllTutorial(true);
}

void ObjectivesManager::DisableLine() {
  if (line) line->SetEnabled(false);
}

void ObjectivesManager::Start() {
  if (!line) {
    engine::Debug::LogError("ObjectivesManager on \"{}\": \"line\" is not set; the tutorial has no guide line",
                            gameObject().name());
    return;
  }
  if (objectivesList.empty()) {
    engine::Debug::LogError(
        "ObjectivesManager on \"{}\": \"objectivesList\" is empty (expected the tutorial's objectives in "
        "order); the guide line stays hidden",
        gameObject().name());
    DisableLine();
    return;
  }
  _ScrollDashes();
}

void ObjectivesManager::_ScrollDashes() {
  // NaN compares false with <= 0, so the finite test is needed to reject it.
  if (!std::isfinite(speedDash) || speedDash <= 0.0f) {
    engine::Debug::LogError("ObjectivesManager on \"{}\": \"speedDash\" is {} (expected seconds above 0); "
                            "the dashes stand still",
                            gameObject().name(), speedDash);
    return;
  }
  engine::DashedLineRenderer& dashes = *line;
  // The offset is in metres: marching one whole dash-and-gap per loop makes each restart land
  // on the same pattern, so the dashes run on without a jump.
  const float period = dashes.dashLength + dashes.gapLength;
  // Relative, so a dash of 0.5 and a gap of 0.25 add 0.75 to whatever offset the line starts with.
  engine::Tweens::To(
                dashes, [&dashes] { return dashes.dashOffset; }, [&dashes](float v) { dashes.dashOffset = v; },
                period, speedDash)
                .SetRelative()
                .SetEase(engine::EaseType::Linear)
                .SetLoops(-1, engine::LoopType::Restart);
}

const engine::Transform* ObjectivesManager::_CurrentObjective() const {
  // The index is also a settable field, so its value may lie off the list.
  if (currentObjectifIndex < 0 || currentObjectifIndex >= static_cast<int>(objectivesList.size())) return nullptr;
  return objectivesList[static_cast<std::size_t>(currentObjectifIndex)].get();
}

void ObjectivesManager::Update() {
  const KLBehaviour* keeper = PLAYER.get();
  const engine::Transform* objective = _CurrentObjective();
  if (!line || !keeper || !objective) return;
  line->start = keeper->transform().position();
  line->end = objective->position();
}

}  // namespace menagerie
