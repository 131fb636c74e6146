#pragma once
#include "animals/CatcherBehaviour.hpp"

namespace menagerie {

/// The keeper's catch zone: switching it on or off also sets the keeper's isInCatchZone, which
/// the catch-radius upgrade reads to know whether to refresh the marker. A bag that grows (an
/// upgrade, a catch boost) while the keeper stands in a wild area switches a zone that was off
/// for being full back on; one that shrinks to what it holds or below (a catch boost ending)
/// switches the zone off. On foot, the HUD's count follows the new capacity either way.
class PlayerCatch final : public CatcherBehaviour {
public:
  static void Fields(engine::FieldList& f) { CatcherBehaviour::Fields(f); }
  static void Methods(engine::MethodList& m) { CatcherBehaviour::Methods(m); }

  void ActiveCatchZone() override;
  void UnActiveCatchZone() override;
  void ApplyUpgrades(const CatcherUpgrades& upgrades) override;
};

}  // namespace menagerie
