/*
 * Ties the keeper's presence at the desk to the HUD's seller button. A press goes through the
 * interstitial first and then to PayQueue of the Seller that Awake found above this object.
 */
#include "economy/SellerPos.hpp"

#include "core/HudAccess.hpp"
#include "core/ShortcutButtons.hpp"
#include "economy/Seller.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/GameObject.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie {

void SellerPos::Awake() {
  KLBehaviour::Awake();
  _seller = GetComponentInParent<Seller>();
}

void SellerPos::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  auto* buttons = HudAs<ShortcutButtons>(game());
  if (!buttons) return;
  buttons->ShowSellerButton(true);
  engine::Ref<SellerPos> self = *this;
  buttons->OnClickSellerButton(*this, [self] {
    if (!self) return;
    // The desk gets its own Ref, so the payment after the interstitial does not depend on this
    // object still existing.
    engine::Ref<Seller> desk = self->_seller;
    auto pay = [desk] {
      if (desk) desk->PayQueue();
    };
    AfterInterstitial(self->klManager(), pay);
  });
}

void SellerPos::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (auto* buttons = HudAs<ShortcutButtons>(game())) buttons->ShowSellerButton(false);
}

}  // namespace menagerie
