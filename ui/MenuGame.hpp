#pragma once
#include <functional>

#include "core/AMenu.hpp"
#include "core/BagDisplay.hpp"
#include "core/CashCounterHud.hpp"
#include "core/JeepButtonDisplay.hpp"
#include "core/PurchaseHud.hpp"
#include "core/ShortcutButtons.hpp"
#include "engine/scene/Object.hpp"

#include <glm/vec4.hpp>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace menagerie {

class CashFlyer;
class Game;
class Player;
class UILevelUpPopUp;

/// The in-play HUD: cash counter, keeper level, home button, the three contextual shortcut
/// buttons (drop animals in a pen, cash in at the seller, pay at a payment zone), the jeep
/// button, the bag-capacity panel and the level-up popups. Other parts of the game reach it
/// through the game controller and switch its groups on and off; nothing here hides them.
class MenuGame : public AMenu,
                 public BagDisplay,
                 public ShortcutButtons,
                 public PurchaseHud,
                 public JeepButtonDisplay,
                 public CashCounterHud {
public:
  engine::Ref<engine::Button> bBack;
  /// Switched on while the jeep, keeper inside, stands in its parking area; its click is the
  /// parking's way out of that jeep.
  engine::Ref<engine::GameObject> gButtonJeep;
  /// Always a decimal integer without separators: the counter starts from what it shows.
  engine::Ref<engine::Text> tCurrency;
  /// Written by the keeper whenever its level is set.
  engine::Ref<engine::Text> tLevel;
  engine::Ref<UILevelUpPopUp> levelUpPopUpTemplate;
  engine::Ref<engine::GameObject> gButtonEnclosure;
  engine::Ref<engine::Button> bButtonEnclosure;
  engine::Ref<engine::GameObject> gButtonSeller;
  engine::Ref<engine::Button> bButtonSeller;
  engine::Ref<engine::GameObject> gButtonPaymentZone;
  engine::Ref<engine::Button> bButtonPaymentZone;
  engine::Ref<engine::GameObject> statusCapacity;
  engine::Ref<engine::Text> tCapacity;
  /// The capacity panel swells to capacityPunch times its size and settles, over
  /// capacityPunchSeconds, whenever the count changes; a full bag's count shows in capacityFullColor.
  float capacityPunch = 1.15f;
  float capacityPunchSeconds = 0.2f;
  glm::vec4 capacityFullColor{1.0f, 0.45f, 0.35f, 1.0f};
  /// The icon copied for each bill flying into the counter, waiting switched off in the layer
  /// the copies fly in; and the counter's coin, where they land.
  engine::Ref<CashFlyer> cashFlyer;
  engine::Ref<engine::RectTransform> cashTarget;

  /// Seconds the cash counter takes to reach a new amount.
  static constexpr float CURRENCY_COUNT_SECONDS = 0.1f;

  static void Fields(engine::FieldList& f);

  /// Follows the game controller's cash from creation on, whether shown or hidden, and the
  /// keeper's level from Start on.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Counts tCurrency from the number it shows now to `newValue`, less the cash still flying in.
  /// Earlier counts still running are left to finish. A label that does not show a whole number is an authoring fault: it is
  /// logged once per call and the count starts at `newValue`.
  void UpdateCurrency(int newValue);

  /// Make `action` the only click listener of their shortcut button (an empty action makes
  /// the button do nothing), so the button runs the action of the zone entered last. `owner` is
  /// the zone the action acts for: once it is destroyed (the park rebuilt on going home) the
  /// button does nothing instead of calling into it.
  void OnClickEnclosureButton(const engine::Object& owner, std::function<void()> action) override;
  void OnClickSellerButton(const engine::Object& owner, std::function<void()> action) override;
  void ShowEnclosureButton(bool shown) override;
  void ShowSellerButton(bool shown) override;
  void OnClickPaymentZoneButton(const engine::Object& owner, std::function<void()> action) override;
  void ShowPaymentZoneButton(bool shown) override;

  /// Adds one level-up popup on the HUD, at the HUD's position; earlier popups stay open.
  void InstantiateLevelUpPopUp(std::string_view unlockedSpecies = {}) override;

  /// Shows the capacity panel with the bag's count, then keeps its text ("2/3": animals in the
  /// bag, those still under their catch countdown included, and the bag's capacity). A bag
  /// holding more than its capacity reads full with the rest apart: 14 in a bag of 3 is "3/3 +11".
  void EnableStatusCapacity(int animalsInBag, int maximumCapacity) override;
  void UpdateCapacityBag(int animalsInBag, int maximumCapacity) override;
  void DisableStatusCapacity() override;

  void ShowJeepButton(const engine::Object& owner, std::function<void()> onClick) override;
  void HideJeepButton() override;

  /// Only while the HUD is shown: a hidden HUD counts the cash in at once.
  void FlyCashToCounter(glm::vec3 from, int amount) override;
  /// Cash on its way to the counter and not yet shown on it.
  int cashInFlight() const { return _cashInFlight; }

private:
  engine::Ref<Game> _game;
  engine::Ref<Player> _player;
  int _cashInFlight = 0;
  /// The count as last written, to punch only on a change; and the label's authored colour.
  int _bagShown = -1;
  glm::vec4 _capacityColor{1.0f};

  static void ReplaceClickListener(const engine::Ref<engine::Button>& button, const engine::Object& owner,
                                   std::function<void()> action);
  void OnClickBack();
  void ShowKeeperLevel(int level);
  void LandCash(int amount);
  glm::vec2 CanvasPointOf(glm::vec3 world) const;
};

}  // namespace menagerie
