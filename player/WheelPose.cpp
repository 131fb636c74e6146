/*
 * Copies the local rotation of wheel children onto the matching parts of a drawn model. Start
 * pairs children with parts by name, and LateUpdate sends the whole pose to the renderer.
 */
#include "player/WheelPose.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"

namespace menagerie {

void WheelPose::Start() {
  _renderer = GetComponent<engine::MeshRenderer>();
  const engine::Model* model = _renderer ? _renderer->model() : nullptr;
  if (!model) return;
  // One default pose per part keeps unmatched parts at rest and makes each bound index valid.
  _pose.assign(model->parts.size(), engine::PartPose{});
  const engine::Transform& t = transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    engine::Transform& child = t.GetChild(i);
    const int part = model->FindPart(child.gameObject().name());
    // A negative index means the child names no part, so it is skipped.
    if (part >= 0) _bindings.push_back({static_cast<std::size_t>(part), child});
  }
}

void WheelPose::LateUpdate() {
  if (!_renderer || _bindings.empty()) return;
  for (const Binding& b : _bindings)
    if (b.wheel) _pose[b.part].rotation = b.wheel->localRotation();
  _renderer->SetLocalPose(_pose);
}

}  // namespace menagerie
