/*
 * Runs the HUD shown during play: the cash and level labels, the bag's capacity panel, the action
 * buttons and the level-up popup. Cash and level changes arrive through listeners added in Awake
 * and Start and removed in OnDestroy. Cash collected in the park can fly to the counter as an
 * icon; until it lands its amount is held in _cashInFlight and kept out of the number shown. Pens,
 * desks and payment zones pass in their own actions, and each button keeps just the latest one.
 */
#include "ui/MenuGame.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "core/Game.hpp"
#include "engine/core/Debug.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "player/Player.hpp"
#include "ui/CashFlyer.hpp"
#include "ui/GameLink.hpp"
#include "ui/UILevelUpPopUp.hpp"

namespace menagerie {
namespace {

// Accepts the text only if all of it is one int: "1250" gives 1250, while an empty label, "12a",
// "1 250" or a number too large for int gives nothing.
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
      "statusCapacity", &MenuGame::statusCapacity)("tCapacity", &MenuGame::tCapacity)(
      "cashFlyer", &MenuGame::cashFlyer)("cashTarget", &MenuGame::cashTarget)("capacityPunch", &MenuGame::capacityPunch)(
      "capacityPunchSeconds", &MenuGame::capacityPunchSeconds)("capacityFullColor", &MenuGame::capacityFullColor);
}

void MenuGame::Awake() {
  AMenu::Awake();
  _game = game();
  // Remembers the label's own colour, which UpdateCapacityBag restores once the bag is no longer
  // full.
  if (tCapacity) _capacityColor = tCapacity->color;
  if (_game) _game->onCurrencyChanged.AddListener(this, &MenuGame::UpdateCurrency);
}

void MenuGame::OnDestroy() {
  if (_game) _game->onCurrencyChanged.RemoveListener(this, &MenuGame::UpdateCurrency);
  // The player is fetched only in Start, so it may still be unset if the HUD is destroyed earlier.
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

// Counts from the number on the label to the new total less the cash still flying. With 100 shown,
// a total of 150 and 50 in flight, the label stays at 100 and moves to 150 on landing. Starting
// from the label lets a change during a count go on from the number then visible.
void MenuGame::UpdateCurrency(int newValue) {
  engine::Text* label = tCurrency.get();
  if (!label) return;
  int from = newValue;
  if (const auto shown = ParseWholeNumber(label->text)) {
    from = *shown;
  } else {
    engine::Debug::LogError("MenuGame \"{}\": the cash label shows \"{}\", not a whole number; it jumps to {}",
                            name(), label->text, newValue);
    // Start and end are now equal, so the unreadable text is replaced without a count.
    from = std::max(newValue - _cashInFlight, 0);
  }
  // Spending can bring the total below what is in flight: a total of 20 with 50 flying shows 0,
  // not -30.
  const int shown = std::max(newValue - _cashInFlight, 0);
  engine::Tweens::Counter(*label, from, shown, CURRENCY_COUNT_SECONDS,
                          [label](const std::string& text) { label->SetText(text); }, false);
}

// The counter holds an amount back only if it is in flight when the currency change is reported.
// When one of the checks below stops the flight, nothing is held back and the counter goes by the
// total alone.
void MenuGame::FlyCashToCounter(glm::vec3 from, int amount) {
  if (amount <= 0 || !cashFlyer || !cashTarget || !_game || !gameObject().activeInHierarchy()) return;
  engine::GameObject& made = engine::Instantiate(cashFlyer->gameObject(), cashFlyer->transform().parent());
  made.SetActive(true);
  CashFlyer* flyer = made.GetComponent<CashFlyer>();
  // Added before Fly, since a flight that is cut short lands at once and LandCash must find the
  // amount to take off.
  _cashInFlight += amount;
  const glm::vec4 coin = cashTarget->rect();
  // The flyer can land while the HUD is being destroyed, so the callback holds a reference it can
  // test instead of a bare this.
  engine::Ref<MenuGame> self = *this;
  flyer->Fly(CanvasPointOf(from), glm::vec2(coin.x + coin.z * 0.5f, coin.y + coin.w * 0.5f), [self, amount] {
    if (self) self->LandCash(amount);
  });
}

// Reads the game's total again instead of adding to the label, so overlapping flights settle in
// any order. With a total of 120 and two flights of 10, the counter goes to 110 and then to 120.
void MenuGame::LandCash(int amount) {
  _cashInFlight = std::max(_cashInFlight - amount, 0);
  if (_game) UpdateCurrency(_game->Currency());
}

glm::vec2 MenuGame::CanvasPointOf(glm::vec3 world) const {
  const engine::Camera* view = engine::Camera::main();
  const engine::Canvas* canvas = GetComponent<engine::Canvas>();
  if (view && canvas) {
    const glm::vec3 screen = view->WorldToScreenPoint(world);
    // A point behind the camera has no usable place on the screen, so it falls through to the
    // middle of the HUD.
    if (screen.z > 0.0f) return canvas->ScreenToCanvasPoint(glm::vec2(screen));
  }
  // Nothing to see it through: the cash sets off from the middle of the screen.
  const engine::RectTransform* own = GetComponent<engine::RectTransform>();
  const glm::vec4 whole = own ? own->rect() : glm::vec4(0.0f);
  return glm::vec2(whole.x + whole.z * 0.5f, whole.y + whole.w * 0.5f);
}

void MenuGame::ReplaceClickListener(const engine::Ref<engine::Button>& button, const engine::Object& owner,
                                    std::function<void()> action) {
  if (!button) return;
  // Clears all listeners, not just those of this owner, so a click never runs the action of a zone
  // the keeper used before. An empty action leaves the button with none.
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

void MenuGame::InstantiateLevelUpPopUp(std::string_view unlockedSpecies) {
  if (!levelUpPopUpTemplate) return;
  engine::GameObject& popup = engine::Instantiate(levelUpPopUpTemplate->gameObject(), transform().position(),
                                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
  if (auto* levelUp = popup.GetComponent<UILevelUpPopUp>()) levelUp->ShowSpecies(unlockedSpecies);
}

void MenuGame::EnableStatusCapacity(int animalsInBag, int maximumCapacity) {
  if (statusCapacity) statusCapacity->SetActive(true);
  UpdateCapacityBag(animalsInBag, maximumCapacity);
}

void MenuGame::UpdateCapacityBag(int animalsInBag, int maximumCapacity) {
  if (tCapacity) {
    // Leaving the jeep hands its whole bag to the keeper's smaller one: the bag then reads full
    // and the animals beyond it are counted apart, going down as the pens take them.
    const int surplus = animalsInBag - std::max(maximumCapacity, 0);
    // Seven animals in a bag for four give a surplus of 3 and read "4/4 +3"; three in the same bag
    // read "3/4".
    tCapacity->SetText(surplus > 0 ? fmt::format("{}/{} +{}", animalsInBag - surplus, maximumCapacity, surplus)
                                   : fmt::format("{}/{}", animalsInBag, maximumCapacity));
    // The full colour starts at equality, so 4 of 4 already counts as full.
    tCapacity->color = animalsInBag >= maximumCapacity ? capacityFullColor : _capacityColor;
  }
  // The panel pulses only when the number of animals changes; a new maximum alone updates just the
  // text and colour.
  if (animalsInBag == _bagShown || !statusCapacity) return;
  _bagShown = animalsInBag;
  engine::Transform& panel = statusCapacity->transform();
  // Ends a pulse still running, so that two sequences don't drive the panel's scale at once.
  engine::Tweens::Kill(panel, true);
  // Half the time goes to growing and half to shrinking back to scale 1.
  const float half = capacityPunchSeconds * 0.5f;
  engine::Tweens::NewSequence(panel)
      .Append(engine::Tweens::Scale(panel, glm::vec3(capacityPunch), half))
      .Append(engine::Tweens::Scale(panel, glm::vec3(1.0f), half));
}

void MenuGame::ShowEnclosureButton(bool shown) {
  if (gButtonEnclosure) gButtonEnclosure->SetActive(shown);
}

void MenuGame::ShowSellerButton(bool shown) {
  if (gButtonSeller) gButtonSeller->SetActive(shown);
}

void MenuGame::ShowPaymentZoneButton(bool shown) {
  if (gButtonPaymentZone) gButtonPaymentZone->SetActive(shown);
}

// The last count shown is kept, so opening the panel again with the same number of animals causes
// no pulse.
void MenuGame::DisableStatusCapacity() {
  if (statusCapacity) statusCapacity->SetActive(false);
}

void MenuGame::ShowJeepButton(const engine::Object& owner, std::function<void()> onClick) {
  if (!gButtonJeep) return;
  // The action is attached before the button is shown, so it is in place by the time the player
  // can click.
  if (engine::Button* button = gButtonJeep->GetComponent<engine::Button>())
    ReplaceClickListener(engine::Ref<engine::Button>(*button), owner, std::move(onClick));
  gButtonJeep->SetActive(true);
}

// The old action stays attached while the button is hidden; the next ShowJeepButton replaces it.
void MenuGame::HideJeepButton() {
  if (gButtonJeep) gButtonJeep->SetActive(false);
}

}  // namespace menagerie
