#pragma once
#include <glm/vec3.hpp>

#include "animals/AnimalType.hpp"
#include "animals/WaitingPos.hpp"
#include "core/KLBehaviour.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class Animator;
class NavMeshAgent;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace menagerie {

class CatcherBehaviour;

/// A wandering animal: it strolls around where it appeared, is caught by a catch zone held over
/// it for the zone's catch time (only when its level is not above the keeper's), then runs after
/// its catcher's owner, later a visitor. Its price grows with the cube of its level.
///
/// The animator's integer "animation" picks the clip: 1 walks, 2 runs, 4 idles.
class AnimalAI : public KLBehaviour {
public:
  int level = 0;
  /// Keeps the template's amountMoney instead of computing it at start.
  bool OverrideMoney = false;
  /// What a visitor pays for the animal.
  int amountMoney = 0;
  /// Set once the catch completes; never reset.
  bool isCatch = false;
  AnimalType animalType = AnimalType::None;
  /// Effect placed above the animal when its catch completes.
  engine::Ref<engine::GameObject> heartPoof;
  /// The countdown bar, shown only while a catch counts down.
  engine::Ref<engine::GameObject> gSlider;
  engine::Ref<engine::Slider> sSlider;
  /// The lock badge, shown while the keeper's level is too low, and its level label.
  engine::Ref<engine::GameObject> gLock;
  engine::Ref<engine::Text> tLock;

  /// The pen spot the animal stands on, or none.
  WaitingPosHandle waitingPos;

  glm::vec3 startPosition{0.0f};
  glm::vec3 startScale{1.0f};

  static constexpr int kWalk = 1;
  static constexpr int kRun = 2;
  static constexpr int kIdle = 4;

  static void Fields(engine::FieldList& f);

  /// What the animal follows: its catcher's owner, then a visitor; none while wild or penned.
  engine::Transform* target() const { return _target.get(); }
  void SetTarget(engine::Transform* target) { _target = target; }
  engine::NavMeshAgent* agent() const { return _agent.get(); }
  /// Shown as locked to a catch zone: the keeper's level is below the animal's.
  bool isLocked() const { return locked_; }
  /// The countdown tween of a catch in progress (inactive otherwise).
  const engine::Tween& countdown() const { return countdown_; }

  /// Starts the catch by the zone carried by `owner` (the keeper or a jeep).
  void Catch(engine::Transform& owner);
  /// Cancels a catch in progress: the countdown stops, the bar refills and hides, the lock hides.
  void UnselectAnimal();
  void SetIdle();
  /// Runs after its new target: a visitor took it from its pen, its holding point at
  /// `position`. Frees its pen spot at once, jumps there, then walks again.
  void MoveOnClient(glm::vec3 position, engine::Transform& visitor);
  /// Releases the animal into the pen `pen` (an object with an AnimalPen): it takes the pen's
  /// first free spot, jumps onto it and becomes the pen's child. The pen calls this only when it
  /// has a free spot; without one the animal stays as it is.
  virtual void DropInEnclosure(engine::Transform& pen);

  /// 125 x (level + 1)^3, held at the 32-bit limit; 0 for a negative level.
  static int PriceForLevel(int level);

  /// Price and wandering centre; a collection animal places itself.
  virtual void OnStartAction();

  void Awake() override;
  void Start() override;
  void Update() override;

protected:
  /// Called at the end of a release; nothing for an ordinary animal.
  virtual void OnDropAction() {}
  /// The release as DropInEnclosure does it, onto `spot` of `pen`, scaling to `scale`.
  void ReleaseOnto(engine::Transform& pen, WaitingPosHandle spot, glm::vec3 scale);
  /// Turns to a random yaw, upright, over the release time.
  void TurnToRandomYaw();
  void SetAnimation(int value);
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::NavMeshAgent> _agent;
  engine::Ref<engine::Transform> _target;

private:
  engine::Routine RandomMove();
  void TargetMove();
  void CompleteCatch(CatcherBehaviour& catcher, engine::Transform& owner);
  engine::Coroutine wander_;
  bool wandering_ = false;
  bool locked_ = false;
  engine::Tween countdown_;
};

}  // namespace menagerie
