#pragma once
#include <memory>
#include <vector>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

/// The engine side of the component lifecycle: hook lists of the frame loop, pending Starts,
/// pending destructions, and a graveyard that keeps destroyed objects' memory until no callback
/// is running, so a callback that destroys something never leaves a caller holding freed memory.
class Lifecycle {
public:
  static Lifecycle& Get();

  /// Entry points that run user callbacks hold one of these; the graveyard is emptied when the
  /// outermost one ends.
  class CallbackScope {
  public:
    CallbackScope() { ++Get().depth_; }
    ~CallbackScope() {
      if (--Get().depth_ == 0) Get().FreeGraveyard();
    }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
  };

  void RunPendingStarts();
  void RunHook(ComponentType::Hook hook);
  void ProcessDestroyQueue();
  void CompactHookLists();

  /// Sets activeInHierarchy for `root` and its subtree from the flags, and runs Awake/OnEnable or
  /// OnDisable for every object whose flag changed.
  void RefreshActivation(GameObject& root);
  void AwakeAndEnable(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);

  void ScheduleDestroy(Object& target, bool isComponent, double when);
  void DestroyObject(GameObject& object);
  void DestroyComponent(Component& component);
  /// Moves an owned object (a detached subtree) or component to the graveyard.
  void Bury(std::unique_ptr<GameObject> object);
  void Bury(std::unique_ptr<Component> component);

  void Reset();
  int depth() const { return depth_; }

private:
  struct PendingDestroy {
    LifeHandle life;
    Object* target;
    bool isComponent;
    double when;
  };

  std::vector<Component*>& List(int slot) { return lists_[slot]; }
  void AddToHooks(Component& c);
  void RemoveFromHooks(Component& c);
  void FreeGraveyard();
  static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);

  struct HookRecord {
    int slot[3];
  };
  std::vector<Component*> lists_[3];
  std::vector<HookRecord> records_;
  std::vector<std::uint32_t> freeRecords_;
  bool listsDirty_ = false;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<PendingDestroy> pendingDestroys_;
  std::vector<std::unique_ptr<GameObject>> graveObjects_;
  std::vector<std::unique_ptr<Component>> graveComponents_;
  int depth_ = 0;
};

}  // namespace engine
