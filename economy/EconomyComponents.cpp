/*
 * Enters the economy's component types in the engine's registry, after those of the zoo, so a
 * caller needs this one call for both groups. A component added to this folder needs its own line
 * here before scene files can name it.
 */
#include "economy/EconomyComponents.hpp"

#include "economy/DropResource.hpp"
#include "economy/DropResourceZoo.hpp"
#include "economy/FloatingText.hpp"
#include "economy/PaymentZone.hpp"
#include "economy/RewardedCurrency.hpp"
#include "economy/Seller.hpp"
#include "economy/SellerPos.hpp"
#include "economy/StackBase.hpp"
#include "economy/StackPlayer.hpp"
#include "economy/StackSeller.hpp"
#include "engine/scene/ComponentType.hpp"
#include "zoo/ZooComponents.hpp"

namespace menagerie {

void RegisterEconomyComponents() {
  RegisterZooComponents();
  engine::ComponentRegistry::Register<DropResource>();
  // Registration is per type, so the entry for the base class does not cover this derived one.
  engine::ComponentRegistry::Register<DropResourceZoo>();
  engine::ComponentRegistry::Register<StackBase>();
  engine::ComponentRegistry::Register<StackPlayer>();
  engine::ComponentRegistry::Register<StackSeller>();
  engine::ComponentRegistry::Register<Seller>();
  engine::ComponentRegistry::Register<SellerPos>();
  engine::ComponentRegistry::Register<PaymentZone>();
  engine::ComponentRegistry::Register<RewardedCurrency>();
  engine::ComponentRegistry::Register<FloatingText>();
}

}  // namespace menagerie
