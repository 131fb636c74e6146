#pragma once
#include "core/KLBehaviour.hpp"

namespace menagerie {

/// A wild area of the park: while the keeper walks in it, the keeper's catch zone is on. Its own
/// trigger volume marks the area; only the keeper (tag "Player") switches it.
class CatchArea : public KLBehaviour {
public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace menagerie
