/*
 * Runs the game as a small state machine. SetState is the only place that writes the state; it
 * tells listeners first, then swaps the menus and reports to the publisher. Entering Home raises
 * onReset, which OnReset answers by replacing the park. Start enters Home first and then restores
 * cash, upgrades and tutorial progress from the save store, while Win and Lose end a run through
 * EndRun.
 */
#include "core/Game.hpp"

#include "core/DataManager.hpp"
#include "core/ObjectiveGuide.hpp"
#include "core/ResourcesManager.hpp"
#include "core/SceneNames.hpp"
#include "core/UpgradeLevelLoader.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"

namespace menagerie {
namespace {

// An empty reference is skipped, so a state change still completes where a menu is not assigned.
void Show(const engine::Ref<AMenu>& menu) {
  if (menu) menu->Display();
}
void Conceal(const engine::Ref<AMenu>& menu) {
  if (menu) menu->Hide();
}

}  // namespace

void Game::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("menuGame", &Game::menuGame, engine::kRequired);
  f("menuHome", &Game::menuHome, engine::kRequired);
  f("menuLose", &Game::menuLose);
  f("menuWin", &Game::menuWin);
  f("menuUpgrade", &Game::menuUpgrade, engine::kRequired);
  f("clientManager", &Game::clientManager);
  f("enclosureManager", &Game::enclosureManager);
  f("objectivesManager", &Game::objectivesManager);
}

void Game::Methods(engine::MethodList& m) {
  m("Win", &Game::Win);
  m("Lose", &Game::Lose);
}

// The new state is stored before the event is raised, so a listener that reads state() sees it,
// and one that writes the same state again returns at once instead of recursing.
void Game::SetState(States v) {
  if (v == _state) return;
  _state = v;
  onStateChanged.Invoke(v);
  KLManager* publisher = klManager();
  DataManager* data = dataManager();
  switch (v) {
    case States::Home:
      // Everything is hidden before the one menu is shown, so this works from whichever state came
      // before.
      HideAllMenus();
      Show(menuHome);
      onReset.Invoke();
      break;
    case States::Playing:
      if (publisher) publisher->OnGameStarted(data ? data->GetLevel() : DataManager::DEFAULT_LEVEL);
      HideAllMenus();
      Show(menuGame);
      break;
    case States::Lose:
      if (publisher) {
        publisher->soundManager().PlayEffect("Lose", 1.0f, "", FEEDBACK_DELTA);
        publisher->OnGameFinished(false, 0);
      }
      HideAllMenus();
      Show(menuLose);
      break;
    case States::Win:
      if (publisher) publisher->soundManager().PlayEffect("Win", 1.0f, "", FEEDBACK_DELTA);
      if (ResourcesManager* loader = resourcesManager()) loader->SetMapLast(nullptr);
      if (publisher) publisher->OnGameFinished(true, 0);
      // The store moves on only after the publisher has been told of the win.
      if (data) data->NextLevel();
      HideAllMenus();
      Show(menuWin);
      break;
    case States::None:
      break;
  }
}

int Game::Currency() const {
  const DataManager* data = dataManager();
  return data ? data->GetCurrency() : DataManager::DEFAULT_CURRENCY;
}

// The event is raised even without a save store, although the amount is then kept nowhere and
// Currency() goes on returning the default.
void Game::SetCurrency(int value) {
  if (DataManager* data = dataManager()) data->SetCurrency(value);
  onCurrencyChanged.Invoke(value);
}


void Game::HideAllMenus() {
  Conceal(menuHome);
  Conceal(menuGame);
  Conceal(menuLose);
  Conceal(menuWin);
  // The hub sells upgrades on its own terms: its upgrade menu stays as it is.
  if (engine::Scene::Active().name() != TRANSI_ZONE_SCENE) Conceal(menuUpgrade);
}

void Game::Win() { EndRun(States::Win); }
void Game::Lose() { EndRun(States::Lose); }

// Works on the registry's controller, which need not be this object. Since the state leaves
// Playing at once, a second Win or Lose in the same run is ignored and gives no second pulse.
void Game::EndRun(States result) {
  Game* controller = game();
  if (!controller || controller->_state != States::Playing) return;
  controller->SetState(result);
  if (KLManager* publisher = klManager()) publisher->vibrationManager().HeavyImpact(FEEDBACK_DELTA, "");
}

bool Game::ABReduceOfThreeEnclosurePerZone() const {
  KLManager* publisher = klManager();
  return publisher &&
         publisher->abTestingManager().IsPlayerSample(DataManager::AB_REDUCE_OF_THREE_ENCLOSURE_PER_ZONE);
}

void Game::Start() {
  if (Game* controller = game()) controller->SetState(States::Home);
  DataManager* data = dataManager();
  if (!data) return;
  // Writes the stored amount back unchanged, for the sake of the event that gives listeners their
  // starting value.
  SetCurrency(data->GetCurrency());
  if (auto* upgrades = dynamic_cast<UpgradeLevelLoader*>(menuUpgrade.get())) upgrades->LoadSavedLevels();
  // Must come before ReplayTutorial, which reads the flags being cleared here.
  if (KLManager* publisher = klManager(); publisher && publisher->TakeFirstLaunch())
    data->SetAllTutorial(false);
  ReplayTutorial(*data);
  data->LoadAllUpgrades();
}

ObjectiveGuide* Game::objectiveGuide() const { return dynamic_cast<ObjectiveGuide*>(objectivesManager.get()); }

void Game::ReplayTutorial(const DataManager& data) {
  ObjectiveGuide* guide = objectiveGuide();
  if (!guide) return;
  if (data.GetTutorialStatus()) {
    guide->DisableLine();
    return;
  }
  const bool steps[] = {data.GetTutoStepOne(), data.GetTutoStepTwo(), data.GetTutoStepThree(),
                        data.GetTutoStepFour(), data.GetTutoStepFive()};
  // Stops at the first step not done, so a later flag never moves the guide past a gap: true,
  // true, false, true, false gives two moves.
  for (bool done : steps) {
    if (!done) break;
    guide->TryNextPoint();
  }
}

void Game::OnReset() {
  KLBehaviour::OnReset();
  ResourcesManager* loader = resourcesManager();
  const Map* chosen = loader ? loader->GetMap() : nullptr;
  // With no map to build, the present park stays in place.
  if (!chosen) return;
  // One park at a time: the park of the previous visit home goes before the new one wakes, so
  // the registry and lookups never meet two keepers or two sets of pens.
  if (Map* previous = map.get()) engine::DestroyImmediate(previous->gameObject());
  engine::GameObject& park = engine::Instantiate(chosen->gameObject(), &transform());
  // Kept so that the next reset can find this park and remove it.
  map = park.GetComponent<Map>();
}

}  // namespace menagerie
