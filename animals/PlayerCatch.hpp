#pragma once
#include "animals/CatcherBehaviour.hpp"

namespace menagerie {

/// The keeper's catch zone: switching it on or off also sets the keeper's isInCatchZone, which
/// the catch-radius upgrade reads to know whether to refresh the marker.
class PlayerCatch final : public CatcherBehaviour {
public:
  static void Fields(engine::FieldList& f) { CatcherBehaviour::Fields(f); }
  static void Methods(engine::MethodList& m) { CatcherBehaviour::Methods(m); }

  void ActiveCatchZone() override;
  void UnActiveCatchZone() override;
};

}  // namespace menagerie
