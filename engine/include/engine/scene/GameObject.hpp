#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Transform.hpp"

namespace engine {

class Scene;

/// A named, tagged node of a scene with a Transform and owned components. Root objects are owned
/// by their scene, children by their parent. Templates (objects made with CreateTemplate or loaded
/// as resources) belong to no scene and never run lifecycle hooks; Instantiate copies them into
/// the active scene.
class GameObject final : public Object {
public:
  /// A new active object at the origin: a root of the active scene, or a child of `parent`.
  static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
  /// A new template root owned by the caller; objects under it stay dormant.
  static std::unique_ptr<GameObject> CreateTemplate(std::string name = "GameObject");

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activation runs Awake (first time) and OnEnable of the object's and its children's enabled
  /// components; deactivation runs OnDisable and stops their routines.
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  /// The scene this object lives in, or nullptr for templates.
  Scene* scene() const { return scene_; }
  /// A live object takes part in the frame loop (it is in a scene, not a template).
  bool isLive() const { return scene_ != nullptr; }

  /// Adds a component; on an active live object its Awake and OnEnable run before this returns.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  /// Adds a component of a registered type by its type object.
  Component& AddComponent(const ComponentType& type);

  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  /// Own components first, then children depth first in order; inactive children are skipped
  /// unless `includeInactive`.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// Own components first, then the parent's, up to the root.
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Changes whenever a component is added or removed, so engine parts can keep what they learnt
  /// from the list until then.
  std::uint32_t componentsVersion() const { return componentsVersion_; }

  /// Marks the object to survive scene loads (moves it, a root, to the persistent scene).
  static void DontDestroyOnLoad(GameObject& object);

private:
  friend class Transform;
  friend class Scene;
  friend class Lifecycle;
  friend class Component;

  explicit GameObject(std::string name);
  void SetSceneRecursive(Scene* scene);
  /// Deep copy of this tree, dormant (no scene); records every source->copy pair in `ctx`.
  std::unique_ptr<GameObject> CloneTree(CopyContext& ctx,
                                        std::vector<std::pair<const Component*, Component*>>& pairs) const;
  friend GameObject& Instantiate(const GameObject&, glm::vec3, glm::quat, Transform*);
  friend GameObject& Instantiate(const GameObject&, Transform*);
  Component& Attach(std::unique_ptr<Component> component, const ComponentType& type);
  template <class T, class F> bool VisitChildren(bool includeInactive, F&& f) const;

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::uint32_t componentsVersion_ = 0;
  std::vector<std::unique_ptr<GameObject>> children_;
};

/// Copies a template or a live object (with its children, components and authored fields) into
/// the active scene, under `parent` when given; references inside the copied tree point into the
/// copy. Awake and OnEnable of the copy have run when this returns (if it is active).
GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

/// Destroys the object at the end of the current frame, or after `delaySeconds` of game time.
void Destroy(GameObject& object, float delaySeconds = 0.0f);
void Destroy(Component& component, float delaySeconds = 0.0f);
/// Destroys at once: OnDisable then OnDestroy of the object and its children; every Ref to them
/// reads null on return.
void DestroyImmediate(GameObject& object);
void DestroyImmediate(Component& component);

// ---- template definitions ----

template <class T>
const ComponentType& TypeOf() {
  static ComponentType& type = [] () -> ComponentType& {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType& t = detail::NewComponentType(detail::ShortTypeName(detail::RawTypeName<T>()));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      t.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
      t.hooks |= ComponentType::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
      t.hooks |= ComponentType::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
      t.hooks |= ComponentType::kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>)
      t.triggerStay = true;
    if constexpr (requires(FieldList& f) { T::Fields(f); }) {
      FieldList list(t);
      T::Fields(list);
    }
    if constexpr (requires(MethodList& m) { T::Methods(m); }) {
      MethodList list(t);
      T::Methods(list);
    }
    t.isTransform = std::is_same_v<T, Transform>;
    return t;
  }();
  return type;
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its Transform");
  return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...), TypeOf<T>()));
}

namespace detail {

/// The component as a T, or null: what dynamic_cast gives, without its walk through the class
/// hierarchy where the answer is plain. Scripts look components up every frame.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_base_of_v<Component, T>) {
    if (typeid(*c) == typeid(T)) return static_cast<T*>(c);
  }
  // Every object's first component, and of no class but its own and its bases.
  if constexpr (!std::is_base_of_v<T, Transform>) {
    if (c->type().isTransform) return nullptr;
  }
  return dynamic_cast<T*>(c);
}

}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = detail::ComponentAs<T>(c.get()); t && c->IsAlive() && !c->destroying_) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = detail::ComponentAs<T>(c.get()); t && c->IsAlive() && !c->destroying_)
      out.push_back(t);
  return out;
}

template <class T, class F>
bool GameObject::VisitChildren(bool includeInactive, F&& f) const {
  if (!includeInactive && isLive() && !activeInHierarchy_) return false;
  if (!includeInactive && !isLive() && !activeSelf_) return false;
  for (const auto& c : components_)
    if (auto* t = detail::ComponentAs<T>(c.get()); t && c->IsAlive() && !c->destroying_)
      if (f(t)) return true;
  for (const auto& child : children_)
    if (!child->destroying_ && child->template VisitChildren<T>(includeInactive, f)) return true;
  return false;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitChildren<T>(includeInactive, [&](T* t) { found = t; return true; });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitChildren<T>(includeInactive, [&](T* t) { out.push_back(t); return false; });
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

template <class T>
void FieldTraits<Ref<T>>::Load(Ref<T>& dst, const nlohmann::json& j, FieldLoadContext& ctx) {
  dst = nullptr;
  if (j.is_null()) return;
  const bool isRef = j.is_object() && j.contains("ref") && j["ref"].is_string();
  const bool isTemplate = j.is_object() && j.contains("template") && j["template"].is_string();
  const bool hasComponent = j.is_object() && j.contains("component");
  if (hasComponent && !j["component"].is_string()) return ctx.Fail("\"component\" as a type name");
  if (!isRef && !isTemplate) {
    return ctx.Fail(R"(null, {"ref": "Path/To/Object"} or {"template": "Resource/Path"})");
  }
  std::string typeName = hasComponent ? j["component"].get<std::string>() : std::string();
  auto* slot = &dst;
  if (isTemplate) {
    GameObject* root = ctx.LoadTemplate(j["template"].get<std::string>());
    if (!root) return;
    if constexpr (std::is_same_v<T, GameObject>) {
      *slot = root;
    } else {
      T* found = root->GetComponent<T>();
      if (!found) return ctx.Fail("a template whose root has the referenced component");
      *slot = found;
    }
    return;
  }
  std::string path = j["ref"].get<std::string>();
  if constexpr (std::is_same_v<T, GameObject>) {
    ctx.ResolveObject(std::move(path), [slot](GameObject& o) { *slot = &o; });
  } else {
    ctx.ResolveComponent(std::move(path), std::move(typeName), [slot](Component& c) {
      if (auto* t = dynamic_cast<T*>(&c)) {
        *slot = t;
        return true;
      }
      return false;
    });
  }
}

}  // namespace engine
