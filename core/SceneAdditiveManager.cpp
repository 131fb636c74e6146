/*
 * Opens the saved map scene at start and switches scenes behind a fading loading screen. Start
 * calls ChangeScene, which compares the active scene with the saved map and loads the latter if
 * they differ. LoadSceneAsync starts SwitchScene, which carries the manager over the load, fades
 * the screen in, loads, fades out and then removes itself if another manager has taken over. The
 * current manager and the name of a scene to keep are static, so they outlast a single manager.
 */
#include "core/SceneAdditiveManager.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <utility>

#include "core/DataManager.hpp"
#include "core/SceneNames.hpp"
#include "engine/core/Debug.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"

namespace menagerie {
namespace {

engine::GameObject& RootOf(engine::GameObject& object) {
  engine::Transform* t = &object.transform();
  while (t->parent()) t = t->parent();
  return t->gameObject();
}

}  // namespace

engine::Ref<SceneAdditiveManager>& SceneAdditiveManager::instanceRef() {
  static engine::Ref<SceneAdditiveManager> instance;
  return instance;
}

SceneAdditiveManager* SceneAdditiveManager::Instance() { return instanceRef().get(); }

void SceneAdditiveManager::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("loadingScreen", &SceneAdditiveManager::loadingScreen);
  f("canvasGroup", &SceneAdditiveManager::canvasGroup);
  f("mapScenes", &SceneAdditiveManager::mapScenes, engine::kRequired);
}

void SceneAdditiveManager::Awake() {
  KLBehaviour::Awake();
  // The latest manager to wake takes over; SwitchScene relies on this to notice that it has been
  // replaced.
  instanceRef() = this;
}

void SceneAdditiveManager::Start() { ChangeScene(); }

// The index -1 tells SwitchScene to load by name.
void SceneAdditiveManager::LoadSceneAsync(const std::string& sceneName) { StartCoroutine(SwitchScene(sceneName, -1)); }

void SceneAdditiveManager::LoadSceneAsync(int buildIndex) { StartCoroutine(SwitchScene({}, buildIndex)); }

std::string& SceneAdditiveManager::keptScene() {
  static std::string kept;
  return kept;
}

void SceneAdditiveManager::KeepAtNextStart(std::string sceneName) { keptScene() = std::move(sceneName); }

void SceneAdditiveManager::ChangeScene() {
  const engine::Scene& active = engine::Scene::Active();
  // Leaves before the kept name is read, so a pending request survives a pass through this scene.
  if (active.name() == TRANSI_ZONE_SCENE) return;
  DataManager* data = dataManager();
  if (!data) return;
  const bool kept = !keptScene().empty() && keptScene() == active.name();
  // Cleared whether or not it matched, so a request affects one start and cannot hold back a later
  // one.
  keptScene().clear();
  if (kept) {
    // Staying here makes this scene the saved map, so the next start does not leave it for the
    // older one.
    if (IsMapScene(active.buildIndex())) data->SetSaveMap(active.buildIndex());
    return;
  }
  const int saved = data->GetSavedMap();
  // A save may name a map scene this build does not ship (the A/B variants start at 3), or a
  // scene that is no map at all: following it would open that scene at every launch for good.
  if (!IsMapScene(saved)) {
    engine::Debug::LogWarning("SceneAdditiveManager: the saved map scene {} is not a map scene of this build; staying in \"{}\"",
                              saved, active.name());
    return;
  }
  // This manager goes with the scene it replaces: nothing of it may be touched after the load.
  if (saved != active.buildIndex()) engine::SceneManager::LoadScene(saved);
}

bool SceneAdditiveManager::IsMapScene(int buildIndex) const {
  const auto names = engine::SceneManager::sceneNamesInBuildSettings();
  // Guards the lookup below, as the index may come straight from a save.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(names.size())) return false;
  return std::find(mapScenes.begin(), mapScenes.end(), names[buildIndex]) != mapScenes.end();
}

float SceneAdditiveManager::fadeValue() const { return canvasGroup ? canvasGroup->alpha : 0.0f; }

void SceneAdditiveManager::SetFadeValue(float alpha) {
  if (canvasGroup) canvasGroup->alpha = alpha;
}

engine::Routine SceneAdditiveManager::FadeLoadingScreen(float targetValue, float duration) {
  return Fade(targetValue, duration, nullptr);
}

engine::Routine SceneAdditiveManager::Fade(float targetValue, float duration, std::shared_ptr<bool> finished) {
  // Starts from the current alpha, so a fade begun partway through another does not jump.
  const float start = fadeValue();
  float t = 0.0f;
  // A duration of 0 or less skips the loop and applies the target at once.
  while (t < duration) {
    SetFadeValue(glm::mix(start, targetValue, t / duration));
    co_await engine::NextFrame();
    t += engine::Time::deltaTime();
  }
  // The last step usually carries t past duration, so the exact target is set here.
  SetFadeValue(targetValue);
  if (finished) *finished = true;
}

std::shared_ptr<bool> SceneAdditiveManager::StartFade(float targetValue) {
  // Shared between the fade and its waiter, so the flag stays valid whichever of them ends first.
  auto finished = std::make_shared<bool>(false);
  StartCoroutine(Fade(targetValue, FADE_SECONDS, finished));
  return finished;
}

void SceneAdditiveManager::KeepAcrossSceneLoad() {
  // Applied to the root, so the whole tree holding this manager survives the load.
  engine::GameObject::DontDestroyOnLoad(RootOf(gameObject()));
  if (loadingScreen) engine::GameObject::DontDestroyOnLoad(RootOf(*loadingScreen));
}

// The name is taken by value because the routine runs on after the caller's string may be gone.
engine::Routine SceneAdditiveManager::SwitchScene(std::string sceneName, int buildIndex) {
  // Must come before the load: this routine runs on the manager and would end with the old scene.
  KeepAcrossSceneLoad();
  if (loadingScreen) loadingScreen->SetActive(true);
  // The load waits for full opacity, so the change of scene stays hidden.
  std::shared_ptr<bool> shown = StartFade(1.0f);
  while (!*shown) co_await engine::NextFrame();

  const bool byIndex = buildIndex >= 0;
  engine::AsyncOperation load =
      byIndex ? engine::SceneManager::LoadSceneAsync(buildIndex) : engine::SceneManager::LoadSceneAsync(sceneName);
  // Only a map scene is remembered: a save naming the hub or the gallery would reopen it at
  // every launch instead of the park.
  if (byIndex && IsMapScene(buildIndex)) {
    // Saved as soon as the load has been requested, without waiting for it to finish. Loads by
    // name leave the saved map as it is.
    if (DataManager* data = dataManager()) data->SetSaveMap(buildIndex);
  } else if (byIndex) {
    engine::Debug::LogWarning("SceneAdditiveManager: scene {} is not a map scene; the saved map stays {}", buildIndex,
                              dataManager() ? dataManager()->GetSavedMap() : -1);
  }
  while (!load.isDone()) co_await engine::NextFrame();

  std::shared_ptr<bool> hidden = StartFade(0.0f);
  while (!*hidden) co_await engine::NextFrame();
  if (loadingScreen) loadingScreen->SetActive(false);
  // True when the loaded scene brought its own manager. Without one, this manager stays in charge
  // and is kept.
  if (Instance() != this) {
    engine::GameObject& ownRoot = RootOf(gameObject());
    // The screen's root is destroyed separately only if it differs from the manager's; otherwise
    // the next call covers both.
    if (loadingScreen && &RootOf(*loadingScreen) != &ownRoot) engine::Destroy(RootOf(*loadingScreen));
    engine::Destroy(ownRoot);
  }
}

}  // namespace menagerie
