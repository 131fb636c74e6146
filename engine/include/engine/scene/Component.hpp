#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ComponentType.hpp"
#include "engine/scene/FieldTraits.hpp"
#include "engine/scene/Object.hpp"
#include "engine/time/Routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;

/// A piece of behaviour or data attached to a GameObject, which owns it.
///
/// Lifecycle, called by the engine on the main thread:
/// - `Awake` once, when the object is first active in the hierarchy (at creation when created
///   active, else at its first activation); then `OnEnable` if the component is enabled.
/// - `OnEnable` / `OnDisable` whenever the component becomes active-and-enabled or stops being so
///   (enabled flag, object activation, destruction).
/// - `Start` once, before the component's first FixedUpdate or Update, if it is enabled then.
/// - Each frame, in this order: background scene loads and unloads (SceneManager), fixed steps of
///   `Time::fixedDeltaTime` (each: `FixedUpdate` of all, the physics step, then trigger callbacks
///   `OnTriggerEnter`/`OnTriggerStay`/`OnTriggerExit`), `Update`, coroutine resumptions, tweens,
///   `LateUpdate`, destruction of objects marked for it, the scene loads and unloads asked for
///   during the frame, rendering.
///   Components created during a phase join the loop from the next frame.
/// - `OnDestroy` when the object or component is destroyed (after `OnDisable`), if it was awake.
/// - `OnApplicationQuit` when the application quits.
/// The frame loop calls FixedUpdate, Update, LateUpdate and OnTriggerStay only on classes that
/// override them.
class Component : public Object {
public:
  ~Component() override = default;

  // Components come from size-class pools so the frame loop walks memory that lies together.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const ComponentType& type() const { return detail::TypeAt(typeIndex_); }

  /// True when enabled (always, for components without an enabled flag) and the object is active
  /// in the hierarchy.
  bool isActiveAndEnabled() const;
  /// True once Start has run.
  bool HasStarted() const { return started_; }
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  /// Runs `routine` at once up to its first wait, then once a frame after Update. Refused with a
  /// log line when the object is inactive.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(Coroutine coroutine);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }
  /// After every fixed step that a trigger pair begun in an earlier step still overlaps.
  virtual void OnTriggerStay(Collider& other) { (void)other; }

protected:
  Component() = default;
  /// Applies a change of the enabled flag (Behaviour::SetEnabled).
  void ApplyEnabled(bool enabled);

private:
  friend class GameObject;
  friend class Lifecycle;
  friend class Behaviour;

  // Kept to 32 bytes with the vtable and life pointers: the frame loop streams through
  // thousands of these each frame, and the smaller they are the more stay in cache.
  GameObject* gameObject_ = nullptr;
  std::uint32_t hookRecord_ = kNoHookRecord;  // the frame loop's note of where it lists us
  std::uint16_t typeIndex_ = 0;
  bool selfEnabled_ = true;  // only Behaviour exposes it
  bool awoken_ : 1 = false;
  bool started_ : 1 = false;
  bool running_ : 1 = false;  // between OnEnable and OnDisable
  bool destroying_ : 1 = false;
  static constexpr std::uint32_t kNoHookRecord = 0xffffffffu;
};

/// A component with an enabled flag. Disabling it stops its FixedUpdate, Update and LateUpdate
/// and runs OnDisable; its routines keep running (deactivating the object stops them).
class Behaviour : public Component {
public:
  bool enabled() const { return selfEnabled_; }
  void SetEnabled(bool enabled) { ApplyEnabled(enabled); }
  static void Fields(FieldList& f) { f("enabled", &Behaviour::selfEnabled_); }
};

}  // namespace engine
