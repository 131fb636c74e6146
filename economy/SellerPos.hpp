#pragma once
#include "core/KLBehaviour.hpp"

namespace menagerie {

class Seller;

/// Where the keeper stands to serve the queue: the HUD's seller button shows while the keeper
/// is inside, and pressing it (after an interstitial) makes every queued visitor pay.
class SellerPos final : public KLBehaviour {
public:
  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

private:
  engine::Ref<Seller> _seller;
};

}  // namespace menagerie
