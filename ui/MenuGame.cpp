/*
 * Drives the in-play HUD. Cash comes from the game controller's event, subscribed in Awake, and
 * the level from the player's, subscribed in Start; OnDestroy leaves both through the references
 * kept then. Button groups, the jeep button and the bag panel are switched by calls from outside.
 * The shortcut and jeep buttons get their actions through ReplaceClickListener, which clears the
 * old listeners before adding a new one.
 */
#include "ui/MenuGame.hpp"

#include <charconv>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "core/Game.hpp"
#include "engine/core/Debug.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "player/Player.hpp"
#include "ui/GameLink.hpp"
#include "ui/UILevelUpPopUp.hpp"

namespace menagerie {
namespace {

// The whole text has to be a number that fits an int: "120" gives 120, while an empty text, "12a",
// "1,200" and "+5" give nothing.
std::optional<int> ParseWholeNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

void MenuGame::Fields(engine::FieldList& f) {
  AMenu::Fields(f);
  f("bBack", &MenuGame::bBack)("gButtonJeep", &MenuGame::gButtonJeep)(
      "tCurrency", &MenuGame::tCurrency, engine::kRequired)("tLevel", &MenuGame::tLevel)(
      "levelUpPopUpTemplate", &MenuGame::levelUpPopUpTemplate)("gButtonEnclosure", &MenuGame::gButtonEnclosure)(
      "bButtonEnclosure", &MenuGame::bButtonEnclosure, engine::kRequired)("gButtonSeller", &MenuGame::gButtonSeller)(
      "bButtonSeller", &MenuGame::bButtonSeller, engine::kRequired)(
      "gButtonPaymentZone", &MenuGame::gButtonPaymentZone)(
      "bButtonPaymentZone", &MenuGame::bButtonPaymentZone, engine::kRequired)(
      "statusCapacity", &MenuGame::statusCapacity)("tCapacity", &MenuGame::tCapacity);
}

void MenuGame::Awake() {
  AMenu::Awake();
  // Kept so that OnDestroy unsubscribes from the same controller this menu subscribed to.
  _game = game();
  if (_game) _game->onCurrencyChanged.AddListener(this, &MenuGame::UpdateCurrency);
}

void MenuGame::OnDestroy() {
  // Both events hold a listener bound to this object, so they have to be left before it is gone.
  if (_game) _game->onCurrencyChanged.RemoveListener(this, &MenuGame::UpdateCurrency);
  if (_player) _player->onLevelChanged.RemoveListener(this, &MenuGame::ShowKeeperLevel);
  AMenu::OnDestroy();
}

void MenuGame::Start() {
  if (bBack) bBack->onClick.runtime.AddListener(this, &MenuGame::OnClickBack);
  // The keeper may have written its level before this Start: show what it holds now.
  _player = player();
  if (_player) {
    _player->onLevelChanged.AddListener(this, &MenuGame::ShowKeeperLevel);
    ShowKeeperLevel(_player->level());
  }
}

void MenuGame::ShowKeeperLevel(int level) {
  if (tLevel) tLevel->SetText(std::to_string(level));
}

void MenuGame::OnClickBack() { GameLink::LeaveScreenFor(klManager(), Game::States::Home); }

// The label itself is the record of the amount shown. With "100" on it and a newValue of 150, the
// count runs from 100 to 150; the next call starts from whatever text the label has reached by
// then.
void MenuGame::UpdateCurrency(int newValue) {
  engine::Text* label = tCurrency.get();
  if (!label) return;
  // Stands when the label can't be read: counting from newValue to newValue shows the amount
  // without a run-up.
  int from = newValue;
  if (const auto shown = ParseWholeNumber(label->text)) {
    from = *shown;
  } else {
    engine::Debug::LogError("MenuGame \"{}\": the cash label shows \"{}\", not a whole number; it jumps to {}",
                            name(), label->text, newValue);
  }
  engine::Tweens::Counter(*label, from, newValue, CURRENCY_COUNT_SECONDS,
                          [label](const std::string& text) { label->SetText(text); }, false);
}

void MenuGame::ReplaceClickListener(const engine::Ref<engine::Button>& button, const engine::Object& owner,
                                    std::function<void()> action) {
  if (!button) return;
  // Runs for an empty action too, which is how a button loses its click. Without it, each zone
  // entered would add its action to those of earlier zones, and one click would run them all.
  button->onClick.RemoveAllListeners();
  if (action) button->onClick.runtime.AddListener(owner, std::move(action));
}

void MenuGame::OnClickEnclosureButton(const engine::Object& owner, std::function<void()> action) {
  ReplaceClickListener(bButtonEnclosure, owner, std::move(action));
}

void MenuGame::OnClickSellerButton(const engine::Object& owner, std::function<void()> action) {
  ReplaceClickListener(bButtonSeller, owner, std::move(action));
}

void MenuGame::OnClickPaymentZoneButton(const engine::Object& owner, std::function<void()> action) {
  ReplaceClickListener(bButtonPaymentZone, owner, std::move(action));
}

void MenuGame::InstantiateLevelUpPopUp() {
  if (!levelUpPopUpTemplate) return;
  // glm takes w first, so this quaternion is the identity and adds no rotation.
  engine::Instantiate(levelUpPopUpTemplate->gameObject(), transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                      &transform());
}

void MenuGame::EnableStatusCapacity(int animalsInBag, int maximumCapacity) {
  if (statusCapacity) statusCapacity->SetActive(true);
  // The text is written along with the switch, so the panel does not open on the count from its
  // last showing.
  UpdateCapacityBag(animalsInBag, maximumCapacity);
}

void MenuGame::UpdateCapacityBag(int animalsInBag, int maximumCapacity) {
  if (tCapacity) tCapacity->SetText(fmt::format("{}/{}", animalsInBag, maximumCapacity));
}

// Switches only the group object. The click action is set separately through
// OnClickEnclosureButton and survives hiding, so a zone has to set its own action as well as show
// the button; the seller and payment buttons work the same way.
void MenuGame::ShowEnclosureButton(bool shown) {
  if (gButtonEnclosure) gButtonEnclosure->SetActive(shown);
}

void MenuGame::ShowSellerButton(bool shown) {
  if (gButtonSeller) gButtonSeller->SetActive(shown);
}

void MenuGame::ShowPaymentZoneButton(bool shown) {
  if (gButtonPaymentZone) gButtonPaymentZone->SetActive(shown);
}

void MenuGame::DisableStatusCapacity() {
  if (statusCapacity) statusCapacity->SetActive(false);
}

void MenuGame::ShowJeepButton(const engine::Object& owner, std::function<void()> onClick) {
  if (!gButtonJeep) return;
  // The action is replaced before the object is switched on, so the button does not appear with an
  // earlier owner's action. An object without a Button component is still shown, but gets no
  // action.
  if (engine::Button* button = gButtonJeep->GetComponent<engine::Button>())
    ReplaceClickListener(engine::Ref<engine::Button>(*button), owner, std::move(onClick));
  gButtonJeep->SetActive(true);
}

void MenuGame::HideJeepButton() {
  if (gButtonJeep) gButtonJeep->SetActive(false);
}

}  // namespace menagerie
