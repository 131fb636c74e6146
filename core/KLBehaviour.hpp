#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/RegistrySlot.hpp"
#include "core/TouchKeyboard.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Event.hpp"
#include "engine/time/Routine.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie {

class Game;
class DataManager;
class ResourcesManager;
class Player;
class Cam;

/// Base of every game component: the registry of the six well-known singletons, the reset event
/// and a few timing and screen helpers.
///
/// The creation step (Awake; overrides call it first) refreshes KLMANAGER, and while the registry
/// is incomplete scans the active scene's roots in hierarchy order, filling each empty slot of
/// GAME, DATAMANAGER, RESOURCESMANAGER, PLAYER and CAM, in that order, from each root in turn; the
/// component whose scan completes the registry returns at once, and every other one subscribes
/// its OnReset to `onReset`. The destruction step unsubscribes it.
class KLBehaviour : public engine::Behaviour {
public:
  static RegistrySlot GAME;
  static RegistrySlot DATAMANAGER;
  static RegistrySlot RESOURCESMANAGER;
  static RegistrySlot PLAYER;
  static RegistrySlot CAM;
  static engine::Ref<KLManager> KLMANAGER;
  /// Raised by the game controller when it returns home; listeners in subscription order, on the
  /// list as it stood when the raise began.
  static engine::Event<> onReset;

  /// True when GAME, DATAMANAGER, RESOURCESMANAGER, PLAYER and CAM all hold live objects.
  static bool IsInit();

  template <class T = Game> T* game() const { return GAME.As<T>(); }
  template <class T = DataManager> T* dataManager() const { return DATAMANAGER.As<T>(); }
  template <class T = ResourcesManager> T* resourcesManager() const { return RESOURCESMANAGER.As<T>(); }
  template <class T = Player> T* player() const { return PLAYER.As<T>(); }
  template <class T = Cam> T* cam() const { return CAM.As<T>(); }
  KLManager* klManager() const { return KLMANAGER.get(); }

  /// A tutorial step reached: the first time (`done` still false) the guide line moves on, then
  /// the save store marks the step through `mark`; afterwards nothing happens, so the guide never
  /// runs ahead of the stored progress it is replayed from at start.
  void CompleteTutorialStep(bool (DataManager::*done)() const, void (DataManager::*mark)(bool)) const;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;
  /// The destruction step, except while the application quits.
  virtual void OnDestroyNotQuitting() {}
  virtual void OnReset() {}

  /// Calls `lambda` after `delay` seconds of game time (standing still while the time scale is 0),
  /// or of real time when `unscaleTIme`; never if this component's object is destroyed or
  /// deactivated first.
  engine::Coroutine InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme);

  /// Screen width over the reference width 1248, and height over the reference height 2688.
  static float ScreenScaleW();
  static float ScreenScaleH();
  static constexpr float REFERENCE_WIDTH = 1248.0f;
  static constexpr float REFERENCE_HEIGHT = 2688.0f;

  /// Opens the on-screen keyboard; `action` gets the typed text once it closes as done (not when
  /// cancelled or when it lost focus). Does nothing when no keyboard can be opened.
  void OpenKeyboard(std::function<void(const std::string&)> action, const KeyboardRequest& request);
  /// The UI layer's way of opening keyboards; until one is set no keyboard opens.
  static void SetKeyboardOpener(KeyboardOpener opener);

  bool isQuitting = false;

protected:
  std::unique_ptr<TouchKeyboard> _keyboard;
  std::function<void(const std::string&)> _keyboardAction;

private:
  engine::Routine WaitForKeyboard();
  engine::Coroutine keyboardRoutine_;
};

}  // namespace menagerie
