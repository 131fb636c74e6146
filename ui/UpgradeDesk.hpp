#pragma once
#include "core/KLBehaviour.hpp"

namespace menagerie {

/// The upgrade desk's trigger volume: the keeper walking onto it opens the upgrade menu, walking
/// off closes it. The first visit is a step of the tutorial.
class UpgradeDesk final : public KLBehaviour {
public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace menagerie
