/*
 * Drives components from their first Awake to the release of their memory. RefreshActivation and
 * AwakeAndEnable wake and enable them, Enable queues the first Start, and RunPendingStarts puts
 * started ones on the hook lists that RunHook walks. Destruction goes through Disable, OnDestroy
 * and MarkDestroyed, then into the graveyard, which empties when the outermost CallbackScope ends.
 * Callbacks can re-enter nearly all of this, so flags are set before a callback runs and tested
 * again after it.
 */
#include "scene/Lifecycle.hpp"

#include <algorithm>

#include "engine/core/Debug.hpp"
#include "engine/time/Time.hpp"
#include "scene/CallbackGuard.hpp"
#include "scene/CoroutineScheduler.hpp"

namespace engine {
namespace {

// The position in this array is the slot number shared by lists_ and HookRecord::slot, so all
// three must keep the same order.
constexpr ComponentType::Hook kSlotHooks[3] = {ComponentType::kFixedUpdate, ComponentType::kUpdate,
                                               ComponentType::kLateUpdate};

int SlotOf(ComponentType::Hook hook) {
  for (int i = 0; i < 3; ++i)
    if (kSlotHooks[i] == hook) return i;
  return 0;
}

}  // namespace

Lifecycle& Lifecycle::Get() {
  static Lifecycle lifecycle;
  return lifecycle;
}

// Gives the component a record and appends it to the list of each hook its type has. A component
// that already has a record is left alone, so it is never listed twice. With two records and no
// free one, index 2 is pushed as free, records_ grows to three, and 2 is popped again.
void Lifecycle::AddToHooks(Component& c) {
  const unsigned hooks = c.type().hooks;
  if (!hooks || c.hookRecord_ != Component::kNoHookRecord) return;
  if (freeRecords_.empty()) {
    freeRecords_.push_back(static_cast<std::uint32_t>(records_.size()));
    records_.push_back({});
  }
  c.hookRecord_ = freeRecords_.back();
  freeRecords_.pop_back();
  // Taken only after records_ may have grown, since push_back can move the records.
  HookRecord& r = records_[c.hookRecord_];
  for (int slot = 0; slot < 3; ++slot) {
    // A reused record still holds old positions; -1 tells RemoveFromHooks that this slot has no
    // entry.
    r.slot[slot] = -1;
    if (!(hooks & kSlotHooks[slot])) continue;
    r.slot[slot] = static_cast<int>(lists_[slot].size());
    lists_[slot].push_back(&c);
  }
}

// Nulls the entries instead of erasing them, so a RunList pass under way keeps its indices and the
// other records stay right: removing B from [A, B, C] leaves [A, null, C], with C still at 2.
void Lifecycle::RemoveFromHooks(Component& c) {
  if (c.hookRecord_ == Component::kNoHookRecord) return;
  HookRecord& r = records_[c.hookRecord_];
  for (int slot = 0; slot < 3; ++slot) {
    if (r.slot[slot] < 0) continue;
    lists_[slot][static_cast<std::size_t>(r.slot[slot])] = nullptr;
    listsDirty_ = true;
  }
  freeRecords_.push_back(c.hookRecord_);
  c.hookRecord_ = Component::kNoHookRecord;
}

// Closes the gaps and rewrites the stored positions: [A, null, C] becomes [A, C] and C's record
// goes from 2 to 1. It must not run during a RunList pass, whose indices would shift.
void Lifecycle::CompactHookLists() {
  if (!listsDirty_) return;
  for (int slot = 0; slot < 3; ++slot) {
    auto& list = lists_[slot];
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) records_[list[i]->hookRecord_].slot[slot] = static_cast<int>(i);
  }
  listsDirty_ = false;
}

void Lifecycle::RunPendingStarts() {
  // Starts may create objects whose Start is due too: index, not iterators.
  for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].get();
    // A component disabled and enabled again before its Start is queued twice; started_ stops the
    // second entry.
    if (!c || c->started_ || !c->running_) continue;
    // Set before the call, so a Start that disables and re-enables its own component goes straight
    // to the hook lists instead of being queued again.
    c->started_ = true;
    CallbackGuard::Run(c, [c] { c->Start(); });
    // Joining the hook lists only now spares the frame loop a per-call "has it started" test.
    if (c->IsAlive() && c->running_) AddToHooks(*c);
  }
  // Entries not yet run (disabled before their Start) are queued again by their next Enable.
  pendingStarts_.clear();
}

namespace {

template <class Call>
void RunList(const std::vector<Component*>& list, Call call) {
  // Holds the graveyard for the whole pass, so a component destroyed by an earlier callback keeps
  // its memory until the loop is done.
  Lifecycle::CallbackScope keep;
  const std::size_t count = list.size();  // components enabled meanwhile join next frame
  for (std::size_t i = 0; i < count; ++i) {
    if (Component* c = list[i]) CallbackGuard::RunKept(c, [&] { call(*c); });
  }
}

}  // namespace

void Lifecycle::RunHook(ComponentType::Hook hook) {
  const auto& list = lists_[SlotOf(hook)];
  switch (hook) {
    case ComponentType::kFixedUpdate: RunList(list, [](Component& c) { c.FixedUpdate(); }); break;
    case ComponentType::kUpdate: RunList(list, [](Component& c) { c.Update(); }); break;
    case ComponentType::kLateUpdate: RunList(list, [](Component& c) { c.LateUpdate(); }); break;
  }
}

// A component that has started rejoins the hook lists at once; a new one waits in pendingStarts_.
// Because running_ is set and the lists are joined before OnEnable, a Disable from inside OnEnable
// undoes both, and the last line then queues no Start.
void Lifecycle::Enable(Component& c) {
  if (c.running_ || c.destroying_ || !c.IsAlive()) return;
  c.running_ = true;
  if (c.started_) AddToHooks(c);
  CallbackGuard::Run(&c, [&c] { c.OnEnable(); });
  if (!c.started_ && c.running_) pendingStarts_.emplace_back(&c);
}

void Lifecycle::Disable(Component& c) {
  if (!c.running_) return;
  // Cleared before OnDisable, so a nested Disable returns at once.
  c.running_ = false;
  RemoveFromHooks(c);
  CallbackGuard::Run(&c, [&c] { c.OnDisable(); });
}

// Awake runs once, on the first activation of the object, even if the component itself is switched
// off. It may deactivate or destroy its own object, hence the second round of tests before Enable.
void Lifecycle::AwakeAndEnable(Component& c) {
  GameObject& o = *c.gameObject_;
  if (!o.activeInHierarchy_ || !c.IsAlive() || c.destroying_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    CallbackGuard::Run(&c, [&c] { c.Awake(); });
  }
  if (c.selfEnabled_ && o.activeInHierarchy_ && c.IsAlive()) Enable(c);
}

// Lists each parent before its children; RefreshActivation depends on that order.
void Lifecycle::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (auto& child : root.children_) CollectSubtree(*child, out);
}

void Lifecycle::RefreshActivation(GameObject& root) {
  CallbackScope scope;
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  std::vector<GameObject*> activated, deactivated;
  for (GameObject* o : subtree) {
    const bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
    // The parent's flag is already up to date here, so switching off a root also turns off a child
    // whose own activeSelf_ is true.
    const bool now = o->activeSelf_ && parentActive && o->isLive() && !o->destroying_;
    if (now == o->activeInHierarchy_) continue;
    o->activeInHierarchy_ = now;
    (now ? activated : deactivated).push_back(o);
  }
  auto& scheduler = CoroutineScheduler::Get();
  for (GameObject* o : deactivated) {
    // Snapshot: a callback may add or remove components.
    std::vector<Component*> comps;
    for (auto& c : o->components_) comps.push_back(c.get());
    for (Component* c : comps) {
      if (!c->IsAlive()) continue;
      Disable(*c);
      // Disable does not stop coroutines, so that is done here.
      scheduler.StopAll(*c);
    }
  }
  for (GameObject* o : activated) {
    // An earlier callback may have destroyed this object or switched it off again.
    if (!o->IsAlive() || !o->activeInHierarchy_) continue;
    std::vector<Component*> comps;
    for (auto& c : o->components_) comps.push_back(c.get());
    for (Component* c : comps) {
      if (!o->activeInHierarchy_) break;
      AwakeAndEnable(*c);
    }
  }
}

void Lifecycle::ScheduleDestroy(Object& target, bool isComponent, double when) {
  // The life handle is stored beside the raw pointer so the queue can tell that a target has died
  // before touching it.
  pendingDestroys_.push_back({target.life(), &target, isComponent, when});
}

void Lifecycle::ProcessDestroyQueue() {
  CallbackScope scope;
  const double now = Time::time();
  // OnDestroy may schedule more destructions; those due now run in this same pass.
  for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
    // A copy, because OnDestroy may append to the vector and move its elements.
    PendingDestroy entry = pendingDestroys_[i];
    if (!entry.life.alive()) continue;
    if (entry.when > now + 1e-9) continue;
    // Without this mark a refused target, such as a Transform, stays alive and would be tried
    // again on every pass.
    pendingDestroys_[i].when = -1.0;  // handled
    if (entry.isComponent) {
      DestroyComponent(*static_cast<Component*>(entry.target));
    } else {
      DestroyObject(*static_cast<GameObject*>(entry.target));
    }
  }
  std::erase_if(pendingDestroys_, [](const PendingDestroy& d) { return !d.life.alive() || d.when < 0.0; });
}

// Works in whole-subtree passes: mark, disable, call OnDestroy, mark destroyed, detach. Every
// component has been through Disable before the first OnDestroy, and no object is marked destroyed
// until the last OnDestroy has returned.
void Lifecycle::DestroyObject(GameObject& object) {
  if (object.destroying_ || !object.IsAlive()) return;
  auto* siblings = object.parent_ ? &object.parent_->children_
                                  : object.scene_ ? &object.scene_->roots_ : nullptr;
  if (!siblings) {
    Debug::LogError("'{}' is a template root, owned by its holder: it cannot be destroyed as a scene object",
                    object.name());
    return;
  }
  CallbackScope scope;
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  // Makes a nested DestroyObject on any member of the subtree return at once.
  for (GameObject* o : subtree) o->destroying_ = true;

  auto& scheduler = CoroutineScheduler::Get();
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      Disable(*c);
      scheduler.StopAll(*c);
    }
  }
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      c->destroying_ = true;
      if (c->awoken_) CallbackGuard::Run(c.get(), [&c] { c->OnDestroy(); });
    }
  }
  for (GameObject* o : subtree) {
    o->activeInHierarchy_ = false;
    for (auto& c : o->components_) c->MarkDestroyed();
    o->MarkDestroyed();
  }

  // Detach the subtree from its owner. The owner may have changed during the callbacks.
  siblings = object.parent_ ? &object.parent_->children_
                            : object.scene_ ? &object.scene_->roots_ : nullptr;
  if (!siblings) return;
  // From the back: scenes unload last-first, so this stays O(1) per object.
  auto rit = std::find_if(siblings->rbegin(), siblings->rend(),
                          [&](const auto& p) { return p.get() == &object; });
  if (rit != siblings->rend()) {
    // A reverse iterator's base() lies one past its element, so step on first: for the last of
    // three roots, rit.base() is the end and next(rit).base() is index 2.
    auto it = std::next(rit).base();
    // Ownership leaves the vector before the erase, which would otherwise free an object that
    // callers may still hold.
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings->erase(it);
    owned->parent_ = nullptr;
    Bury(std::move(owned));
  }
}

void Lifecycle::DestroyComponent(Component& component) {
  if (component.destroying_ || !component.IsAlive()) return;
  if (component.type().isTransform) {
    Debug::LogError("Destroying the Transform of '{}' is not allowed; destroy the GameObject instead",
                    component.gameObject_->name());
    return;
  }
  CallbackScope scope;
  Disable(component);
  CoroutineScheduler::Get().StopAll(component);
  component.destroying_ = true;
  if (component.awoken_) CallbackGuard::Run(&component, [&component] { component.OnDestroy(); });
  component.MarkDestroyed();
  auto& comps = component.gameObject_->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &component; });
  if (it != comps.end()) {
    // Keeps the component valid after the erase, as it is still used below.
    std::unique_ptr<Component> owned = std::move(*it);
    comps.erase(it);
    ++component.gameObject_->componentsVersion_;
    Bury(std::move(owned));
  }
}

void Lifecycle::Bury(std::unique_ptr<GameObject> object) { graveObjects_.push_back(std::move(object)); }
void Lifecycle::Bury(std::unique_ptr<Component> component) {
  graveComponents_.push_back(std::move(component));
}

void Lifecycle::FreeGraveyard() {
  // Destructors run no callbacks, but keep the loop robust against re-entry.
  while (!graveComponents_.empty() || !graveObjects_.empty()) {
    // Moved to locals so that anything buried by a destructor lands in the emptied members and is
    // picked up by the next round.
    auto comps = std::move(graveComponents_);
    auto objects = std::move(graveObjects_);
    graveComponents_.clear();
    graveObjects_.clear();
  }
}

// Drops all bookkeeping without running callbacks. Inside a CallbackScope the graveyard is left
// for the outermost scope to empty.
void Lifecycle::Reset() {
  for (auto& list : lists_) list.clear();
  records_.clear();
  freeRecords_.clear();
  listsDirty_ = false;
  pendingStarts_.clear();
  pendingDestroys_.clear();
  if (depth_ == 0) FreeGraveyard();
}

}  // namespace engine
