// The scripted player's spending: payment zones first, upgrades with what a zone does not need.
#include "AutoPlayer.hpp"

#include <cstdint>
#include <limits>

#include "SceneLookup.hpp"
#include "core/Game.hpp"
#include "core/RunStatistics.hpp"
#include "economy/PaymentZone.hpp"
#include "engine/ui/Button.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Button.hpp"
#include "player/Player.hpp"
#include "ui/MenuGame.hpp"
#include "ui/MenuUpgrade.hpp"
#include "ui/SlotUpgrade.hpp"
#include "ui/UpgradeDesk.hpp"
#include "ui/UpgradePanels.hpp"

namespace menagerie {

using scene_lookup::All;
using scene_lookup::First;

namespace {

// An upgrade is bought while the next zone costs at least this many times its price, and no
// more than a few upgrades for each zone bought, so the upgrades never hold the park's growth
// back for long.
constexpr int kZoneToUpgradeRatio = 3;
constexpr std::int64_t kUpgradesPerZone = 3;

glm::vec3 Centre(const KLBehaviour& volume) {
  const auto* box = volume.GetComponent<engine::BoxCollider>();
  return volume.transform().TransformPoint(box ? box->center : glm::vec3(0.0f));
}

bool SoldOut(const SlotUpgrade& slot) { return slot.currentUpgradeLevel >= slot.maximumUpgradeLevel; }

bool InPanel(const SlotUpgrade& slot, const AMenu* panel) {
  if (!panel) return false;
  for (const engine::Transform* t = &slot.transform(); t; t = t->parent())
    if (t == &panel->transform()) return true;
  return false;
}

}  // namespace

PaymentZone* AutoPlayer::CheapestZone() {
  PaymentZone* cheapest = nullptr;
  for (PaymentZone* zone : All<PaymentZone>())
    if (!cheapest || zone->cost < cheapest->cost) cheapest = zone;
  return cheapest;
}

bool AutoPlayer::BuyZone(const Game& game, const Player& keeper, MenuGame* hud) {
  PaymentZone* zone = CheapestZone();
  if (!zone || (zone->cost > game.Currency() && !zone->isPaying())) return false;
  const glm::vec3 at = keeper.transform().position();
  if (!steer_.Toward(at, Centre(*zone), 0.4f) || zone->isPaying()) return true;
  if (zone->onTrigger() && hud && hud->gButtonPaymentZone && hud->gButtonPaymentZone->activeInHierarchy() &&
      hud->bButtonPaymentZone)
    {
    ignoredFor_ = 0.0f;
    finger_.Tap(*hud->bButtonPaymentZone);
  }
  else
    StepOutIfIgnored(at, Centre(*zone));
  return true;
}

bool AutoPlayer::BuyUpgrades(const Game& game, const Player& keeper) {
  MenuUpgrade* menu = MenuUpgrade::Of(&game);
  UpgradeDesk* desk = First<UpgradeDesk>();
  if (!menu || !desk) return false;
  const int cash = game.Currency();
  const PaymentZone* zone = CheapestZone();
  const long long budget = zone ? static_cast<long long>(zone->cost) / kZoneToUpgradeRatio
                                : std::numeric_limits<long long>::max();
  const bool vehicleOpen = keeper.level() >= MenuUpgrade::VEHICLE_LEVEL;
  const RunStatistics& run = RunStatistics::Current();
  const bool allowed = !zone || run.Get(RunCounter::UpgradesBought) <
                                    (run.Get(RunCounter::ZonesBought) + 1) * kUpgradesPerZone;
  SlotUpgrade* wanted = nullptr;
  for (const auto& slot : menu->slots)
    if (allowed && slot && !SoldOut(*slot) && slot->price <= cash && slot->price <= budget &&
        (vehicleOpen || !InPanel(*slot, menu->menuVehicleUpgrade.get())) && (!wanted || slot->price < wanted->price))
      wanted = slot.get();
  // The first visit is a step of the tutorial, whatever there is to buy.
  if (!wanted && deskVisited_) return false;
  if (!menu->gameObject().activeInHierarchy()) {
    steer_.Toward(keeper.transform().position(), desk->transform().position(), 0.3f);
    return true;
  }
  deskVisited_ = true;
  steer_.Release();
  if (!wanted) return false;
  if (wanted->gameObject().activeInHierarchy()) {
    if (wanted->bBuy) finger_.Tap(*wanted->bBuy);
    return true;
  }
  // The slot is on the other tab.
  const bool vehicleShown = menu->menuVehicleUpgrade && menu->menuVehicleUpgrade->gameObject().activeInHierarchy();
  if (const engine::Ref<engine::Button>& tab = vehicleShown ? menu->bPlayerUpgrade : menu->bVehicleUpgrade) {
    finger_.Tap(*tab);
    return true;
  }
  return false;
}

}  // namespace menagerie
