/*
 * Creates, copies, moves and destroys game objects. A parent owns its children, a scene owns its
 * roots and an object owns its components, so placing an object means moving its unique_ptr into
 * one of these lists. Creation and copying share one order: build, link to parent and scene, then
 * refresh activation. A copy is made in two passes, first the tree of objects and components, then
 * the field values. Destruction is left to the lifecycle, either scheduled or at once.
 */
#include "engine/scene/GameObject.hpp"

#include <algorithm>

#include "engine/core/Debug.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "scene/Lifecycle.hpp"
#include "scene/SceneStore.hpp"

namespace engine {

// The transform is wired by hand instead of through Attach and marked awoken, so construction runs
// no hooks. It is the first component; transform_ merely points at it.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
  auto t = std::unique_ptr<Transform>(new Transform());
  t->gameObject_ = this;
  t->typeIndex_ = TypeOf<Transform>().index;
  t->awoken_ = true;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
  Lifecycle::CallbackScope scope;
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  // Taken before the pointer is moved into its list, and valid afterwards because the object
  // itself stays put.
  GameObject& o = *owned;
  if (parent) {
    GameObject& p = parent->gameObject();
    o.parent_ = &p;
    o.scene_ = p.scene_;
    p.children_.push_back(std::move(owned));
  } else {
    Scene& scene = SceneStore::Get().Active();
    o.scene_ = &scene;
    scene.roots_.push_back(std::move(owned));
  }
  // Comes last, so activation finds the object with its parent, scene and owner in place.
  Lifecycle::Get().RefreshActivation(o);
  return o;
}

std::unique_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
  // A template has no scene or parent and is never activated here; the caller owns it.
  return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Runs even under an inactive parent: the object's own flag is stored, and the refresh works out
  // the effect.
  Lifecycle::Get().RefreshActivation(*this);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
  Lifecycle::CallbackScope scope;
  Component& c = *component;
  c.gameObject_ = this;
  c.typeIndex_ = type.index;
  components_.push_back(std::move(component));
  ++componentsVersion_;
  // The component is linked, typed and listed before its hooks can run.
  Lifecycle::Get().AwakeAndEnable(c);
  return c;
}

Component& GameObject::AddComponent(const ComponentType& type) {
  if (!type.create) {
    Debug::LogError("Component type '{}' cannot be created (abstract or without a default constructor)",
                    type.name);
    // A reference cannot be null, so a failed add returns the transform, which is not the type
    // asked for.
    return *transform_;
  }
  return Attach(type.create(), type);
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

void GameObject::DontDestroyOnLoad(GameObject& object) {
  if (object.parent_) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects ('{}' has a parent)", object.name());
    return;
  }
  Scene& persistent = Scene::Persistent();
  // Objects without a scene, such as templates, and those already persistent are left alone.
  if (!object.scene_ || object.scene_ == &persistent) return;
  auto& roots = object.scene_->roots_;
  auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == &object; });
  if (it == roots.end()) return;
  // Ownership is taken out before the erase, which would otherwise destroy the object.
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots.erase(it);
  object.SetSceneRecursive(&persistent);
  persistent.roots_.push_back(std::move(owned));
}

// First pass of a copy: recreates the live part of the tree without hooks or reflected field
// values. It records each original with its copy in ctx and lists the component pairs for the
// second pass.
std::unique_ptr<GameObject> GameObject::CloneTree(
    CopyContext& ctx, std::vector<std::pair<const Component*, Component*>>& pairs) const {
  std::unique_ptr<GameObject> copy(new GameObject(name_));
  copy->tag_ = tag_;
  copy->activeSelf_ = activeSelf_;
  Transform& t = *copy->transform_;
  t.localPosition_ = transform_->localPosition_;
  t.localRotation_ = transform_->localRotation_;
  t.localScale_ = transform_->localScale_;
  ctx.Add(this, copy.get());
  ctx.Add(transform_, copy->transform_);
  for (const auto& c : components_) {
    // The copy's constructor has already made its transform, and the pose was copied above.
    if (c.get() == transform_ || !c->IsAlive()) continue;
    const ComponentType& type = c->type();
    if (!type.create) {
      Debug::LogError("Cannot copy component '{}' of '{}': its type cannot be created", type.name, name_);
      continue;
    }
    std::unique_ptr<Component> cc = type.create();
    cc->gameObject_ = copy.get();
    cc->typeIndex_ = type.index;
    cc->selfEnabled_ = c->selfEnabled_;
    ctx.Add(c.get(), cc.get());
    pairs.emplace_back(c.get(), cc.get());
    copy->components_.push_back(std::move(cc));
  }
  for (const auto& child : children_) {
    if (!child->IsAlive()) continue;
    auto cc = child->CloneTree(ctx, pairs);
    cc->parent_ = copy.get();
    copy->children_.push_back(std::move(cc));
  }
  return copy;
}

GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
  Lifecycle::CallbackScope scope;
  CopyContext ctx;
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::unique_ptr<GameObject> copy = original.CloneTree(ctx, pairs);
  // Waits until the whole tree exists, so ctx already knows the copies of objects that come later
  // in it.
  for (auto& [source, target] : pairs)
    for (const FieldInfo& field : source->type().fields) field.copy(*target, *source, ctx);
  // Just the root is renamed, and suffixes add up: a copy of "Cat(Clone)" is "Cat(Clone)(Clone)".
  copy->name_ += "(Clone)";
  GameObject& o = *copy;
  if (parent) {
    GameObject& p = parent->gameObject();
    o.parent_ = &p;
    // Unlike in Create, the new object may have children, and they need the scene too.
    o.SetSceneRecursive(p.scene_);
    p.children_.push_back(std::move(copy));
  } else {
    Scene& scene = SceneStore::Get().Active();
    o.SetSceneRecursive(&scene);
    scene.roots_.push_back(std::move(copy));
  }
  // Set after linking, since the pose is in world space, and before activation, so hooks see the
  // final place. The original's local scale is kept.
  o.transform_->SetPosition(position);
  o.transform_->SetRotation(rotation);
  Lifecycle::Get().RefreshActivation(o);
  return o;
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  Lifecycle::CallbackScope scope;
  // Keeps the original's local pose relative to the new parent (or the world, for a root).
  const glm::vec3 local = original.transform().localPosition();
  const glm::quat localRot = original.transform().localRotation();
  // Converted to world space because the other overload expects that. With an unrotated, unscaled
  // parent at x = 10, a local x of 1 becomes 11, which ends up as local 1 again.
  const glm::vec3 position = parent ? parent->TransformPoint(local) : local;
  const glm::quat rotation = parent ? parent->rotation() * localRot : localRot;
  return Instantiate(original, position, rotation, parent);
}

void Destroy(GameObject& object, float delaySeconds) {
  // The due moment is absolute game time, so time scaling affects the delay. A negative delay
  // counts as 0; the flag says whether the target is a component.
  Lifecycle::Get().ScheduleDestroy(object, false, Time::time() + std::max(0.0f, delaySeconds));
}

void Destroy(Component& component, float delaySeconds) {
  Lifecycle::Get().ScheduleDestroy(component, true, Time::time() + std::max(0.0f, delaySeconds));
}

// Skips the schedule, so the object may be torn down before this returns; callers should not use
// the reference afterwards.
void DestroyImmediate(GameObject& object) { Lifecycle::Get().DestroyObject(object); }
void DestroyImmediate(Component& component) { Lifecycle::Get().DestroyComponent(component); }

}  // namespace engine
