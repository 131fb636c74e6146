/*
 * Runs the hub's plot selection around one index, iterationMap, which the lock, the title, the
 * figure's place and the trip all depend on. Awake settles which plots are in the row and Start
 * then checks the stored index against that row, so they must run in this order. A switch moves
 * the index and refreshes the view through JumpToMap. Go waits for the interstitial, after which
 * Travel stores the index and loads the scene if the keeper's level allows.
 */
#include "world/MapTransi.hpp"

#include "core/DataManager.hpp"
#include "core/SceneAdditiveManager.hpp"
#include "engine/core/Debug.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Text.hpp"
#include "publisher/ABTestingManager.hpp"
#include "publisher/AnalyticsManager.hpp"
#include "publisher/KLManager.hpp"
#include "world/HubPlots.hpp"
#include "world/PlayerTransi.hpp"

namespace menagerie {

void MapTransi::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("playerTransi", &MapTransi::playerTransi, engine::kRequired)("plotTab", &MapTransi::plotTab)(
      "tTitle", &MapTransi::tTitle)("gLock", &MapTransi::gLock)("iterationMap", &MapTransi::iterationMap)(
      "mapAB", &MapTransi::mapAB)("mapNoAB", &MapTransi::mapNoAB);
}

void MapTransi::Methods(engine::MethodList& m) {
  m("SwitchRight", &MapTransi::SwitchRight)("SwitchLeft", &MapTransi::SwitchLeft)("Go", &MapTransi::Go);
}

bool MapTransi::abSample() const {
  // The hub has no game controller: the publisher's sampling answers directly.
  KLManager* publisher = klManager();
  return publisher && publisher->abTestingManager().IsPlayerSample(DataManager::AB_REDUCE_OF_THREE_ENCLOSURE_PER_ZONE);
}

void MapTransi::Awake() {
  KLBehaviour::Awake();
  if (!abSample() || !mapAB) return;
  // The sample's row replaces the list set in the scene, so a plot's number becomes its child
  // position under mapAB.
  plotTab.clear();
  engine::Transform& plots = mapAB->transform();
  for (std::size_t i = 0; i < plots.childCount(); ++i) plotTab.emplace_back(plots.GetChild(i).gameObject());
  if (mapNoAB) mapNoAB->SetActive(false);
  mapAB->SetActive(true);
}

void MapTransi::Start() {
  const DataManager* data = dataManager();
  const int count = static_cast<int>(plotTab.size());
  // Replaces any index the scene set. A stored 5 in a row of 3 plots becomes 0, and an empty row
  // also gives 0.
  iterationMap = HubPlots::Valid(data ? data->GetSavedTransiMap() : 0, count);
  if (count == 0) return;
  if (engine::Transform* stand = StandPoint(iterationMap); stand && playerTransi)
    playerTransi->transform().SetPosition(stand->position());
  // The figure may open the hub on a locked plot (go was pressed there last time): the lock
  // shows from the first frame, not only after a switch.
  ShowSelectedPlot();
}

// Indexes plotTab unchecked, so both callers return first when the row is empty.
void MapTransi::ShowSelectedPlot() {
  if (gLock) gLock->SetActive(IsSelectedLocked());
  if (tTitle && plotTab[iterationMap]) tTitle->SetText(plotTab[iterationMap]->name());
}

engine::Transform* MapTransi::StandPoint(int plot) const {
  const engine::GameObject* object = plotTab[plot].get();
  engine::Transform* stand = object ? object->transform().Find(STAND_POINT) : nullptr;
  if (!stand)
    engine::Debug::LogError("MapTransi \"{}\": plot {} (\"{}\") has no child \"{}\"; the figure stays where it is",
                            gameObject().name(), plot, object ? object->name() : "missing", STAND_POINT);
  return stand;
}

void MapTransi::SwitchRight() {
  iterationMap = HubPlots::Next(iterationMap, static_cast<int>(plotTab.size()));
  JumpToMap();
}

void MapTransi::SwitchLeft() {
  iterationMap = HubPlots::Previous(iterationMap, static_cast<int>(plotTab.size()));
  JumpToMap();
}

bool MapTransi::IsSelectedLocked() const {
  // Without a figure the level counts as 0, which leaves only plot 0 open. At level 7, plot 2 is
  // locked by default (it needs 12) but open in the sample (it needs 6).
  return HubPlots::IsLocked(iterationMap, playerTransi ? playerTransi->level : 0, abSample());
}

void MapTransi::JumpToMap() {
  if (plotTab.empty()) return;
  ShowSelectedPlot();
  if (!playerTransi) return;
  // The target is read now, though the jump starts 0.75 s later and lands 1.75 s after the press.
  if (engine::Transform* stand = StandPoint(iterationMap))
    engine::Tweens::Jump(playerTransi->transform(), stand->position(), kJumpHeight, 1, kJumpSeconds).SetDelay(kJumpDelay);
  playerTransi->Jump();
}

int MapTransi::GetIterationMap() const {
  engine::Debug::Log("hub plot {}", iterationMap);
  return iterationMap;
}

void MapTransi::Go() {
  // The callback may run once this component is gone, so it holds a reference it can test instead
  // of a bare pointer.
  engine::Ref<MapTransi> self = *this;
  auto travel = [self] {
    if (self) self->Travel();
  };
  AfterInterstitial(klManager(), travel);
}

void MapTransi::Travel() {
  // Even a locked plot is where the figure stands at the next visit.
  if (DataManager* data = dataManager()) data->SetSaveTransiMap(iterationMap);
  if (IsSelectedLocked()) return;
  // Plot 2 leads to scene 2, or to scene 5 in the sample.
  const int scene = HubPlots::SceneIndex(iterationMap, abSample());
  if (KLManager* publisher = klManager())
    publisher->analyticsManager().LogEvent("mapTravel", {{"plot", iterationMap}, {"scene", scene}});
  if (SceneAdditiveManager* switcher = SceneAdditiveManager::Instance()) switcher->LoadSceneAsync(scene);
}

}  // namespace menagerie
