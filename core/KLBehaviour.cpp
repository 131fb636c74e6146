/*
 * Gives game components their shared registry, reset subscription and helpers. The slots and
 * onReset are static, so one set serves all components: Awake fills what is empty and later calls
 * read it through the typed accessors. Tutorial steps go through the registry to both the guide
 * and the save store. The keyboard helper opens a keyboard and leaves a coroutine to wait for its
 * result.
 */
#include "core/KLBehaviour.hpp"

#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "core/ObjectiveGuide.hpp"
#include "engine/core/Screen.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"

namespace menagerie {
namespace {

// A function-local static is built on first use, so an opener can be set even during static
// initialization.
KeyboardOpener& keyboardOpener() {
  static KeyboardOpener opener;
  return opener;
}

}  // namespace

RegistrySlot KLBehaviour::GAME;
RegistrySlot KLBehaviour::DATAMANAGER;
RegistrySlot KLBehaviour::RESOURCESMANAGER;
RegistrySlot KLBehaviour::PLAYER;
RegistrySlot KLBehaviour::CAM;
engine::Ref<KLManager> KLBehaviour::KLMANAGER;
engine::Event<> KLBehaviour::onReset;

// A filled slot is left alone, so the first root that supplies an object wins. A finder that
// returns nothing leaves the slot open for the next root.
void RegistrySlot::FillFrom(const engine::GameObject& root) {
  if (!empty() || !finder_) return;
  ref_ = finder_(root);
}

bool KLBehaviour::IsInit() {
  return !GAME.empty() && !DATAMANAGER.empty() && !RESOURCESMANAGER.empty() && !PLAYER.empty() &&
         !CAM.empty();
}

void KLBehaviour::Awake() {
  KLMANAGER = KLManager::Instance();
  if (!IsInit()) {
    for (engine::GameObject* root : engine::Scene::Active().GetRootGameObjects()) {
      for (RegistrySlot* slot : {&GAME, &DATAMANAGER, &RESOURCESMANAGER, &PLAYER, &CAM}) slot->FillFrom(*root);
      if (IsInit()) return;
    }
  }
  onReset.AddListener(this, &KLBehaviour::OnReset);
}

void KLBehaviour::OnDestroy() {
  // The hook runs while this component is still subscribed to onReset; the unsubscribing happens
  // even when quitting.
  if (!isQuitting) OnDestroyNotQuitting();
  onReset.RemoveListener(this, &KLBehaviour::OnReset);
}

void KLBehaviour::OnApplicationQuit() { isQuitting = true; }

void KLBehaviour::CompleteTutorialStep(bool (DataManager::*done)() const, void (DataManager::*mark)(bool)) const {
  DataManager* data = dataManager();
  // Without a save store the guide stays put too, as the step could not be recorded.
  if (!data || (data->*done)()) return;
  if (const Game* controller = game())
    if (ObjectiveGuide* guide = controller->objectiveGuide()) guide->TryNextPoint();
  (data->*mark)(true);
}

// The returned handle can be given to StopCoroutine to cancel the call.
engine::Coroutine KLBehaviour::InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme) {
  return StartCoroutine(engine::DelayedCall(delay, unscaleTIme, std::move(lambda)));
}

// A screen 624 pixels wide gives 624 / 1248 = 0.5.
float KLBehaviour::ScreenScaleW() {
  return static_cast<float>(engine::Screen::width()) / REFERENCE_WIDTH;
}

float KLBehaviour::ScreenScaleH() {
  return static_cast<float>(engine::Screen::height()) / REFERENCE_HEIGHT;
}

void KLBehaviour::SetKeyboardOpener(KeyboardOpener opener) { keyboardOpener() = std::move(opener); }

void KLBehaviour::OpenKeyboard(std::function<void(const std::string&)> action, const KeyboardRequest& request) {
  // A keyboard opened again replaces the first one, whose text nobody waits for any more.
  if (keyboardRoutine_) StopCoroutine(keyboardRoutine_);
  // Cleared because the opener may return no keyboard, which would leave the handle of the stopped
  // wait behind.
  keyboardRoutine_ = {};
  _keyboardAction = std::move(action);
  _keyboard = keyboardOpener() ? keyboardOpener()(request) : nullptr;
  if (_keyboard) keyboardRoutine_ = StartCoroutine(WaitForKeyboard());
}

// Checks once per frame until the keyboard is no longer active, and only then reads its status and
// text.
engine::Routine KLBehaviour::WaitForKeyboard() {
  while (_keyboard && _keyboard->active()) co_await engine::NextFrame();
  if (_keyboard && _keyboard->status() == TouchKeyboard::Status::Done && _keyboardAction)
    _keyboardAction(_keyboard->text());
}

}  // namespace menagerie
