#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/KLBehaviour.hpp"
#include "engine/scene/Object.hpp"
#include "engine/time/Routine.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace menagerie {

/// Switches the whole scene behind a loading screen that fades in, and out again in the new
/// scene; at start brings the player back to the map scene saved last.
///
/// For the fade-out to happen in the new scene, a switch keeps this manager's root object and
/// the loading screen's root across the scene load, so those roots should hold nothing else.
/// Once the switch is over, a manager that the new scene has replaced removes them.
class SceneAdditiveManager : public KLBehaviour {
public:
  /// The manager created last, or null; scene switches are started on it.
  static SceneAdditiveManager* Instance();

  /// Shown only while a switch runs.
  engine::Ref<engine::GameObject> loadingScreen;
  /// The loading screen's group, whose alpha is faded.
  engine::Ref<engine::CanvasGroup> canvasGroup;
  /// Names of the catalogue's zoo map scenes: the only scenes a saved map index may open (not
  /// the hub, not the gallery).
  std::vector<std::string> mapScenes;

  static constexpr float FADE_SECONDS = 1.0f;

  static void Fields(engine::FieldList& f);

  /// Switch to the scene of that name; nothing is saved.
  void LoadSceneAsync(const std::string& sceneName);
  /// Switch to the scene of that build index, saved as the map scene visited last as soon as
  /// the load starts.
  void LoadSceneAsync(int buildIndex);
  /// The start-up restore: outside the hub, loads the saved map scene at once (no loading
  /// screen) when it is not the scene already open. A saved index that names no map scene of
  /// this build is logged and the open scene stays.
  void ChangeScene();
  /// The next start-up restore in the scene named `sceneName` keeps it open instead (a scene
  /// named on the command line is where the run starts), storing it as the saved map when it is
  /// a map scene. An empty name leaves every restore to the save.
  static void KeepAtNextStart(std::string sceneName);

  /// Fades the loading screen's alpha linearly from where it is to `targetValue` over
  /// `duration` seconds of game time.
  engine::Routine FadeLoadingScreen(float targetValue, float duration);
  /// The loading screen's alpha (0 without a canvas group).
  float fadeValue() const;

  void Awake() override;
  void Start() override;

private:
  static engine::Ref<SceneAdditiveManager>& instanceRef();
  static std::string& keptScene();
  engine::Routine SwitchScene(std::string sceneName, int buildIndex);
  engine::Routine Fade(float targetValue, float duration, std::shared_ptr<bool> finished);
  /// Starts a fade and returns the flag it sets when done.
  std::shared_ptr<bool> StartFade(float targetValue);
  void KeepAcrossSceneLoad();
  bool IsMapScene(int buildIndex) const;
  void SetFadeValue(float alpha);
};

}  // namespace menagerie
