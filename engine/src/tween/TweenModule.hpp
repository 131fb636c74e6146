#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.hpp"
#include "engine/scene/Object.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "tween/SequenceTimeline.hpp"
#include "tween/TweenTrack.hpp"

namespace engine {

/// One tween's state. Slots are reused after the tween ends; the generation tells a handle to
/// an earlier occupant that its tween is gone.
struct TweenSlot {
  std::uint32_t generation = 0;
  bool used = false;
  bool dead = false;  // ended; the slot is released at the end of the next tween phase
  bool advanced = false;  // has had a tween phase of its own (too late to join a sequence)
  bool owned = false;  // a step of a sequence, driven by it rather than by the tween phase
  std::uint32_t owner = 0;  // that sequence's slot; alive as long as the step is
  bool started = false;
  bool paused = false;
  bool realtime = false;
  bool relative = false;
  EaseType ease = EaseType::OutQuad;
  LoopType loopType = LoopType::Restart;
  int loops = 1;  // -1 endless
  float duration = 0.0f;
  double delayLeft = 0.0;  // a step's stays whole: the sequence counts it on its timeline
  double elapsed = 0.0;  // seconds since the start, over all loops
  double loopsDone = 0.0;  // loops ended as last shown, for OnStepComplete
  const Object* target = nullptr;  // identity only: read it after checking targetLife
  LifeHandle targetLife;  // empty for tweens without a target
  std::unique_ptr<TweenTrack> track;
  std::unique_ptr<SequenceTimeline> timeline;  // set for a sequence
  TweenCallback onUpdate;
  TweenCallback onStepComplete;
  TweenCallback onComplete;
  TweenCallback onKill;
};

/// Advances every tween in the frame loop's tween phase (after coroutines, before LateUpdate).
/// All tween state lives here, so Application::Reset ends every tween.
///
/// User code (getters, setters, callbacks) may create and kill tweens at any time: tweens made
/// during a phase wait for the next one, and ended tweens keep their slot (and track and
/// timeline) until the end of the phase, so nothing the running code stands on is freed under it.
class TweenModule final : public EngineModule {
public:
  /// The module, created and handed to Application on first use.
  static TweenModule& Get();
  /// The module if it exists (handles never create one).
  static TweenModule* Existing() { return Modules::Find<TweenModule>(); }

  TweenModule();
  ModuleOrder order() const override { return ModuleOrder::Tween; }
  void AfterUpdate() override;
  void Shutdown() override;

  /// A new tween of `track` lasting `duration` seconds (>= 0) on `target` (nullptr: no target).
  Tween Add(const Object* target, std::unique_ptr<TweenTrack> track, float duration);
  /// A new empty sequence on `target` (nullptr: no target).
  Sequence AddSequence(const Object* target);
  /// The slot behind a handle, or nullptr when that tween has ended.
  TweenSlot* Find(std::uint32_t index, std::uint32_t generation);
  /// The same for a handle, which may come from an earlier module (before a reset).
  TweenSlot* Find(const Tween& tween);
  /// Ends a tween; with `complete` it jumps to its end value and calls its callback first.
  void Kill(std::uint32_t index, bool complete);
  void KillTarget(const Object& target, bool complete);
  /// Makes the tween behind `step` a step of `sequence` at `start` seconds on its timeline. Both
  /// must have been found by Find.
  void AdoptStep(const Tween& sequence, const Tween& step, double start);

private:
  struct Progress {
    float eased;
    float linear;
    float cycles;
    double loop;  // index of the loop shown
    double done;  // loops ended
    bool finished;
  };

  static bool TargetAlive(const TweenSlot& s) { return !s.targetLife || s.targetLife.alive(); }
  static Progress Locate(const TweenSlot& s, bool atEnd);
  bool OwnedByTargetOf(const TweenSlot& s, const Object& target) const;
  bool Running(std::uint32_t index) const;
  void Advance(std::uint32_t index, double dt);
  bool Show(std::uint32_t index, const Progress& p, bool live);
  void Complete(std::uint32_t index);
  void Finish(std::uint32_t index);
  void End(std::uint32_t index);
  void Run(const TweenCallback& callback) const;
  void RunOnComplete(std::uint32_t index);
  void MarkDead(TweenSlot& s);
  void ReleaseDead();

  // Sequence play (SequencePlay.cpp).
  void PlayTimeline(std::uint32_t index, const Progress& p, bool live);
  void CompleteTimeline(std::uint32_t index);
  void MoveHead(std::uint32_t index, double head, bool live);
  void VisitStep(std::uint32_t index, SequenceStep& step, double head, bool fire);
  void SeekStep(std::uint32_t stepIndex, double local, bool live);
  void EndSteps(std::uint32_t index);

  std::vector<TweenSlot> slots_;
  std::vector<std::uint32_t> active_;  // live and dead-not-yet-released slots, in creation order
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> releasing_;  // kept to reuse its capacity
  std::size_t deadCount_ = 0;
  // Handles hold weak references to this, so they go quiet when the module is deleted.
  std::shared_ptr<TweenModule> self_;
};

}  // namespace engine
