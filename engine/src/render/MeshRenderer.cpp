/*
 * Draws a named model part by part at its object's transform. Setting a name looks the model up
 * and works out which parts are visible; group choices are stored apart from the model, so they
 * survive a change of model. Each Submit takes the pose from an enabled animator if there is one,
 * otherwise it keeps the last pose set by hand, then sends the visible parts to the renderer.
 */
#include "engine/render/MeshRenderer.hpp"

#include <algorithm>

#include "engine/anim/Animator.hpp"
#include "engine/core/Debug.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {
namespace {

bool Contains(const std::vector<std::string>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

void MeshRenderer::Awake() {
  if (!modelName_.empty()) Resolve();
}

void MeshRenderer::Start() {
  if (modelName_.empty())
    Debug::LogError("MeshRenderer on '{}': no model named; it draws nothing", name());
  animator_ = gameObject().GetComponentInParent<Animator>();
}

namespace {

// The animator names its clips; a name the models do not play (a custom default) rests.
Clip ClipNamed(std::string_view name) {
  // The index in kClipNames is cast straight to Clip, so the two must list the clips in the same
  // order.
  for (std::size_t i = 0; i < std::size(Animator::kClipNames); ++i)
    if (Animator::kClipNames[i] == name) return static_cast<Clip>(i);
  return Clip::Idle;
}

}  // namespace

void MeshRenderer::SetModel(std::string_view modelName) {
  modelName_ = modelName;
  Resolve();
}

void MeshRenderer::Resolve() {
  model_ = ModelLibrary::Find(modelName_);
  // The old pose has one matrix per part of the previous model and must not be applied to the new
  // one.
  pose_.clear();
  if (!model_) {
    visible_.clear();
    Debug::LogError("MeshRenderer on '{}': the model library has no model named '{}'; it draws "
                    "nothing", name(), modelName_);
    return;
  }
  UpdateVisibility();
}

void MeshRenderer::UpdateVisibility() {
  if (!model_) return;
  visible_.resize(model_->parts.size());
  for (std::size_t i = 0; i < visible_.size(); ++i) {
    const ModelPart& part = model_->parts[i];
    // The part's default applies until its group is named in one of the lists; a part without a
    // group keeps its default.
    bool shown = !part.hiddenByDefault;
    if (!part.group.empty()) {
      if (Contains(shownGroups_, part.group)) shown = true;
      if (Contains(hiddenGroups_, part.group)) shown = false;
    }
    visible_[i] = shown ? 1 : 0;
  }
}

void MeshRenderer::SetGroupVisible(std::string_view group, bool visible) {
  if (group.empty()) {
    Debug::LogError("MeshRenderer on '{}': SetGroupVisible needs a group name; the parts outside "
                    "any group are always drawn", name());
    return;
  }
  // Removing the name from both lists first keeps it in at most one, so the latest call wins and
  // repeated calls do not grow the lists.
  std::erase(shownGroups_, group);
  std::erase(hiddenGroups_, group);
  (visible ? shownGroups_ : hiddenGroups_).emplace_back(group);
  UpdateVisibility();
}

bool MeshRenderer::IsGroupVisible(std::string_view group) const {
  if (!model_) return false;
  for (std::size_t i = 0; i < model_->parts.size(); ++i)
    if (model_->parts[i].group == group && visible_[i]) return true;
  return false;
}

// Lasts only while no enabled animator is found, because Submit then overwrites pose_.
void MeshRenderer::SetClip(Clip clip, float timeSeconds) {
  if (model_) ModelLibrary::Pose(*model_, clip, timeSeconds, pose_);
}

void MeshRenderer::SetLocalPose(std::span<const PartPose> local) {
  if (model_) ModelLibrary::Compose(*model_, local, pose_);
}

void MeshRenderer::ResetPose() { pose_.clear(); }

void MeshRenderer::Submit(RenderFrame& frame) {
  if (!model_) return;
  if (const Animator* animator = animator_.get(); animator && animator->enabled()) {
    if (animator->fadingClip().empty()) {
      SetClip(ClipNamed(animator->currentClip()), animator->clipTime());
    } else {
      ModelLibrary::PoseBlend(*model_, ClipNamed(animator->fadingClip()), animator->fadingClipTime(),
                              ClipNamed(animator->currentClip()), animator->clipTime(),
                              animator->currentWeight(), pose_);
    }
  }
  const std::span<const MeshHandle> meshes = frame.module.ModelMeshes(*model_);
  const glm::mat4 world = transform().localToWorldMatrix();
  // An empty pose, as ResetPose leaves it, does not match the mesh count, so every part is drawn
  // with the object's matrix alone.
  const bool posed = pose_.size() == meshes.size();
  const glm::vec4 plain(1.0f);
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    if (!visible_[i] || !meshes[i].valid()) continue;
    const ModelPart& part = model_->parts[i];
    frame.renderer.DrawMesh(meshes[i], posed ? world * pose_[i] : world, part.tinted ? tint : plain,
                            castShadows);
  }
}

}  // namespace engine
