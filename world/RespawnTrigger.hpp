#pragma once
#include "core/KLBehaviour.hpp"

namespace menagerie {

/// A volume that puts the keeper back at the world origin when the keeper enters it (under the
/// map's edges, where a keeper could otherwise walk off for good).
class RespawnTrigger : public KLBehaviour {
public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace menagerie
