/*
 * Gathers what a run's report needs. Scene names pile up through a listener while the game runs;
 * everything else is read from the engine, the save, the statistics and the publisher at the
 * moment Collect is called.
 */
#include "RunRecorder.hpp"

#include "core/DataManager.hpp"
#include "core/KLBehaviour.hpp"
#include "core/RunStatistics.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie {
namespace {

void ReadSave(const DataManager& data, RunReport& report) {
  report.cash = data.GetCurrency();
  report.keeperLevel = data.GetPlayerLevel();
  const bool steps[] = {data.GetTutoStepOne(),  data.GetTutoStepTwo(),  data.GetTutoStepThree(),
                        data.GetTutoStepFour(), data.GetTutoStepFive(), data.GetTutoStepSix()};
  // Counts finished steps, not the furthest one: with one, two and four done it adds 3. It adds to
  // the report's count, so the report must be a fresh one.
  for (bool done : steps) report.tutorialSteps += done ? 1 : 0;
}

}  // namespace

RunRecorder::RunRecorder() {
  // The listener holds `this`; the token kept here is what the destructor needs to remove it.
  sceneLoadedToken_ = engine::SceneManager::sceneLoaded().AddListener(
      [this](engine::Scene& scene) { scenesVisited_.push_back(scene.name()); });
}

RunRecorder::~RunRecorder() { engine::SceneManager::sceneLoaded().RemoveListener(sceneLoadedToken_); }

RunReport RunRecorder::Collect(const engine::AppRunner& runner) const {
  RunReport report;
  report.gameSeconds = engine::Time::time();
  report.frames = runner.frames();
  report.scene = engine::SceneManager::GetActiveScene().name();
  if (const auto* data = KLBehaviour::DATAMANAGER.As<DataManager>()) {
    ReadSave(*data, report);
  } else {
    // A scene without a save store of its own: a dormant one (never woken, so it joins no
    // registry) reads the same saved keys.
    auto& holder = engine::GameObject::Create("RunRecorder save reader");
    // Must come before AddComponent, or the data manager would be added to an active object and
    // could wake.
    holder.SetActive(false);
    ReadSave(holder.AddComponent<DataManager>(), report);
    engine::DestroyImmediate(holder);
  }
  const RunStatistics& statistics = RunStatistics::Current();
  for (RunCounter counter : RunStatistics::COUNTERS)
    report.counters[static_cast<std::size_t>(counter)] = statistics.Get(counter);
  report.scenesVisited = scenesVisited_;
  // Without a publisher, adsShown keeps the report's initial value.
  if (KLManager* publisher = KLManager::Instance()) report.adsShown = publisher->adsManager().adsShown();
  report.errors = runner.errorCount();
  return report;
}

}  // namespace menagerie
