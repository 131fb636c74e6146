/*
 * Forwards a component's queries to its game object, its enable changes to the lifecycle and its
 * coroutine calls to the scheduler, passing itself as the owner.
 */
#include "engine/scene/Component.hpp"

#include "engine/scene/GameObject.hpp"
#include "scene/Lifecycle.hpp"
#include "scene/CoroutineScheduler.hpp"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

bool Component::isActiveAndEnabled() const {
  return selfEnabled_ && gameObject_->activeInHierarchy() && IsAlive();
}

void Component::ApplyEnabled(bool enabled) {
  if (selfEnabled_ == enabled) return;
  // Stored before the hooks run, so they already read the new state.
  selfEnabled_ = enabled;
  // An unattached component, or one whose object is not live, just keeps the flag and runs no
  // hooks.
  if (!gameObject_ || !gameObject_->isLive()) return;
  Lifecycle::CallbackScope scope;
  if (enabled) Lifecycle::Get().AwakeAndEnable(*this);
  else Lifecycle::Get().Disable(*this);
}

Coroutine Component::StartCoroutine(Routine routine) {
  return CoroutineScheduler::Get().Start(*this, std::move(routine));
}

void Component::StopCoroutine(Coroutine coroutine) { CoroutineScheduler::Get().Stop(*this, coroutine); }
void Component::StopAllCoroutines() { CoroutineScheduler::Get().StopAll(*this); }

}  // namespace engine
