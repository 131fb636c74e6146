#pragma once
#include "core/KLBehaviour.hpp"

namespace menagerie {

/// A wild area of the park: while the keeper walks in it, the keeper's catch zone is on. Its own
/// trigger volume marks the area; only the keeper (tag "Player") switches it.
///
/// Areas may touch or overlap: walking from one into the next, the keeper enters the new one
/// before it leaves the old, so leaving switches the zone off only when no other area still
/// holds the keeper.
class CatchArea : public KLBehaviour {
public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  /// Whether the body `keeper` (its outline as the triggers see it) stands in an enabled wild
  /// area other than `except`.
  static bool HoldsKeeper(const engine::Collider& keeper, const CatchArea* except = nullptr);
};

}  // namespace menagerie
