#pragma once
#include "core/KLBehaviour.hpp"

namespace engine {
class Text;
}

namespace menagerie {

/// A frame-rate label: every frame it shows the publisher's measured frames per second.
class DisplayFPSCount : public KLBehaviour {
public:
  void Awake() override;
  void Update() override;

private:
  /// The first label on this object or under it, inactive ones included.
  engine::Ref<engine::Text> _textFPS;
};

}  // namespace menagerie
