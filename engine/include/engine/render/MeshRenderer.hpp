#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ModelLibrary.hpp"
#include "engine/render/Renderable.hpp"

namespace engine {

class Animator;

/// Draws a model of the ModelLibrary with its object's world matrix: every visible part, lit,
/// with the tint on the parts made for tinting.
///
/// Parts hidden by default (gear) stay hidden until their group is shown; SetGroupVisible shows
/// or hides any group. An Animator on the object or one of its parents (found at Start) poses
/// the model every frame with its current clip, blended with the clip fading out during a
/// cross-fade, so game code only sets animator parameters.
/// Without one the pose is the rest pose until SetClip or SetLocalPose sets one; it then holds
/// until changed or ResetPose. A model name the library does not know is reported once, as an error,
/// and the renderer draws nothing.
class MeshRenderer : public Renderable {
public:
  /// Linear RGB multiplying the tinted parts (a visitor's shirt and hair); alpha unused.
  glm::vec4 tint{1.0f};
  bool castShadows = true;

  const std::string& modelName() const { return modelName_; }
  /// Switches to another model; the pose goes back to rest. An unknown name is an error.
  void SetModel(std::string_view name);
  /// The model drawn, or nullptr when none is set or the name is unknown.
  const Model* model() const { return model_; }

  /// Shows or hides every part of `group` (a group the model lacks changes nothing; "", the
  /// parts always drawn, is refused with an error).
  void SetGroupVisible(std::string_view group, bool visible);
  bool IsGroupVisible(std::string_view group) const;

  /// Poses the model as `clip` plays at `timeSeconds` (see ModelLibrary::Pose).
  void SetClip(Clip clip, float timeSeconds);
  /// Poses the model from per-part offsets, one per part (e.g. blended clips).
  void SetLocalPose(std::span<const PartPose> local);
  void ResetPose();
  /// Model-space matrix of each part; empty at rest (every part at identity).
  std::span<const glm::mat4> partMatrices() const { return pose_; }

  void Awake() override;
  void Start() override;
  void Submit(RenderFrame& frame) override;

  static void Fields(FieldList& f) {
    Behaviour::Fields(f);
    f("model", &MeshRenderer::modelName_)("tint", &MeshRenderer::tint)(
        "castShadows", &MeshRenderer::castShadows)("shownGroups", &MeshRenderer::shownGroups_)(
        "hiddenGroups", &MeshRenderer::hiddenGroups_);
  }

private:
  void Resolve();
  void UpdateVisibility();

  std::string modelName_;
  // Groups switched away from the model's default; authored so templates carry them.
  std::vector<std::string> shownGroups_;
  std::vector<std::string> hiddenGroups_;
  const Model* model_ = nullptr;
  std::vector<std::uint8_t> visible_;  // per part
  std::vector<glm::mat4> pose_;
  Ref<Animator> animator_;
};

}  // namespace engine
