#pragma once
#include <vector>

#include "engine/render/ModelLibrary.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"

namespace engine {
class MeshRenderer;
}

namespace menagerie {

/// Shows the jeep's wheels turning: each child of this object named after a part of the model
/// drawn here ("wheel_fl" ...) turns that part about its pivot by the child's local rotation.
/// The jeep spins those children while it drives; the model's other parts stay at rest.
class WheelPose : public engine::Behaviour {
public:
  void Start() override;
  void LateUpdate() override;

private:
  struct Binding {
    std::size_t part = 0;
    engine::Ref<engine::Transform> wheel;
  };
  engine::Ref<engine::MeshRenderer> _renderer;
  std::vector<Binding> _bindings;
  std::vector<engine::PartPose> _pose;
};

}  // namespace menagerie
