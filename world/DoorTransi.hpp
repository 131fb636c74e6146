#pragma once
#include "core/KLBehaviour.hpp"

namespace menagerie {

/// A door of a map scene that leads back to the hub when the keeper walks into it; the map the
/// keeper came from stays the one stored.
class DoorTransi final : public KLBehaviour {
public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace menagerie
