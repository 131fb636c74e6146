#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/RenderTypes.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class Renderer;
class RenderModule;

/// What a renderable sees of the frame being drawn. Valid only during Submit.
struct RenderFrame {
  Renderer& renderer;
  RenderModule& module;
  const FrameParams& params;
  /// World rotation of the camera, for quads that face it.
  glm::quat cameraRotation;
};

/// A component that draws itself each rendered frame: while it is active and enabled, the render
/// module calls Submit once per frame after LateUpdate, between the renderer's BeginFrame and
/// EndFrame, and only when a camera exists. Subclasses that override OnEnable or OnDisable must
/// call these versions.
class Renderable : public Behaviour {
public:
  void OnEnable() override;
  void OnDisable() override;

  /// Hands this frame's draws to `frame.renderer`. Must not create, enable or destroy objects.
  virtual void Submit(RenderFrame& frame) = 0;

private:
  friend class RenderModule;
  int renderSlot_ = -1;  // position in the module's list while enabled
};

}  // namespace engine
