/*
 * Moves an animal from wild strolling through its catch to following, penning and hand-over.
 * Update looks at isCatch each frame: wild animals get a RandomMove coroutine, caught ones run
 * after _target. Catch starts a countdown tween whose end leads, by way of an interstitial, to
 * CompleteCatch, which sets isCatch and the target. ReleaseOnto clears the target and disables the
 * agent, and MoveOnClient sets a new target and enables the agent again after its jump. A disabled
 * agent makes Update return at once, which keeps a penned animal still.
 */
#include "animals/AnimalAI.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "animals/AnimalPen.hpp"
#include "animals/CatcherBehaviour.hpp"
#include "core/DataManager.hpp"
#include "core/Feedback.hpp"
#include "core/RunStatistics.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Random.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "player/Player.hpp"

namespace menagerie {

namespace {
constexpr float kWanderRadius = 6.0f;
constexpr float kWanderSpeed = 2.5f;
constexpr float kFollowSpeedPerMetre = 3.0f;
constexpr float kFollowStopDistance = 2.0f;
constexpr float kHeartHeight = 1.7f;
constexpr float kHandOverJumpSeconds = 0.5f;
constexpr float kReleaseJumpSeconds = 0.9f;
constexpr float kReleaseScaleSeconds = 0.5f;
constexpr float kJumpHeight = 2.0f;
}  // namespace

void AnimalAI::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("level", &AnimalAI::level)("OverrideMoney", &AnimalAI::OverrideMoney)("amountMoney", &AnimalAI::amountMoney)(
      "isCatch", &AnimalAI::isCatch)("animalType", &AnimalAI::animalType)("heartPoof", &AnimalAI::heartPoof)(
      "gSlider", &AnimalAI::gSlider)("sSlider", &AnimalAI::sSlider)("gLock", &AnimalAI::gLock)("tLock",
                                                                                             &AnimalAI::tLock);
}

void AnimalAI::Awake() {
  KLBehaviour::Awake();
  _agent = GetComponent<engine::NavMeshAgent>();
  _animator = GetComponentInChildren<engine::Animator>(true);
  if (tLock) tLock->SetText(std::to_string(level));
  // One canvas is looked up from the bar, or from the lock if there is no bar, and RefreshBadge
  // switches it for both, so both must sit under the same canvas.
  const engine::GameObject* shown = gSlider ? gSlider.get() : gLock.get();
  if (shown) _badge = shown->GetComponentInParent<engine::Canvas>();
  RefreshBadge();
}

void AnimalAI::RefreshBadge() {
  // A park holds hundreds of animals whose badges show nothing nearly all the time: an empty
  // badge costs the UI a layout every frame for nothing.
  if (_badge) _badge->SetEnabled((gSlider && gSlider->activeSelf()) || (gLock && gLock->activeSelf()));
}

void AnimalAI::Start() { OnStartAction(); }

void AnimalAI::OnStartAction() {
  startScale = transform().localScale();
  startPosition = transform().position();
  if (!OverrideMoney) amountMoney = PriceForLevel(level);
}

int AnimalAI::PriceForLevel(int level) {
  // (5 level + 5)^3 in whole numbers: a float power can land a hair under 125, and a high authored
  // level must not wrap to a negative price.
  const std::int64_t base = 5 * (static_cast<std::int64_t>(level) + 1);
  const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
  // Level -1 and below cost nothing, level 0 costs 5^3 = 125 and level 1 costs 10^3 = 1000. Level
  // 257 is the last one computed, 1290^3 = 2146689000; capping larger bases before cubing also
  // keeps the 64-bit product from overflowing.
  if (base <= 0) return 0;
  if (base > 1290) return static_cast<int>(limit);  // 1291^3 passes the 32-bit limit
  return static_cast<int>(std::min(base * base * base, limit));
}

void AnimalAI::SetAnimation(int value) {
  if (_animator) _animator->SetInteger("animation", value);
}

void AnimalAI::SetIdle() { SetAnimation(kIdle); }

void AnimalAI::Update() {
  engine::NavMeshAgent* walker = _agent.get();
  if (!walker || !walker->isActiveAndEnabled()) return;
  if (!isCatch) {
    // The flag covers the pause inside RandomMove, so a frame without a path does not start a
    // second routine on top of the first.
    if (!walker->hasPath() && !wandering_) wander_ = StartCoroutine(RandomMove());
    return;
  }
  if (_target) TargetMove();
}

engine::Routine AnimalAI::RandomMove() {
  wandering_ = true;
  SetAnimation(kIdle);
  // At speed zero the animal gets its destination but stands idle for the 1 to 8 second pause,
  // then sets off when the speed is raised.
  _agent->speed = 0.0f;
  const glm::vec3 point = engine::Random::insideUnitSphere();
  // The offset is taken from startPosition, not the current place, so strolls never drift away
  // from home. A point of (0.5, 0.9, -0.5) gives +3 m in x and -3 m in z; its height is ignored.
  _agent->SetDestination({startPosition.x + kWanderRadius * point.x, startPosition.y,
                          startPosition.z + kWanderRadius * point.z});
  co_await engine::WaitForSeconds(engine::Random::Range(1.0f, 8.0f));
  _agent->speed = kWanderSpeed;
  SetAnimation(kWalk);
  wandering_ = false;
}

void AnimalAI::TargetMove() {
  const glm::vec3 to = _target->position();
  const float distance = glm::distance(to, transform().position());
  // Speed grows with the gap, so a fast owner cannot leave the animal far behind: 4 m away it runs
  // at 12, just over 2 m at about 6.
  _agent->speed = kFollowSpeedPerMetre * distance;
  if (distance > kFollowStopDistance) {
    _agent->SetDestination(to);
    _agent->isStopped = false;
    SetAnimation(kRun);
  } else {
    _agent->isStopped = true;
    SetAnimation(kIdle);
  }
}

void AnimalAI::Catch(engine::Transform& owner) {
  const Player* keeper = player();
  // Without a keeper the level counts as 0. An animal that is too strong only shows its lock; no
  // countdown starts.
  if ((keeper ? keeper->level() : 0) < level) {
    locked_ = true;
    if (gLock) gLock->SetActive(true);
    RefreshBadge();
    return;
  }
  CatcherBehaviour* catcher = owner.GetComponentInChildren<CatcherBehaviour>();
  if (!catcher) return;
  if (gSlider) gSlider->SetActive(true);
  RefreshBadge();
  engine::Ref<CatcherBehaviour> zone = *catcher;
  engine::Ref<engine::Transform> by = owner;
  engine::Ref<AnimalAI> self = *this;
  engine::Slider* bar = sSlider.get();
  // A countdown left from an earlier catch must not run beside the new one and complete too.
  countdown_.Kill();
  // Drains the bar from its current value to its minimum over catchSpeed seconds. Without a slider
  // both ends are 0 and the tween only keeps the time.
  countdown_ = engine::Tweens::To(
                   *this, [bar] { return bar ? bar->value() : 0.0f; },
                   [bar](float v) {
                     if (bar) bar->SetValue(v);
                   },
                   bar ? bar->minValue : 0.0f, catcher->catchSpeed)
                   .SetEase(engine::EaseType::Linear)
                   .OnComplete([self, zone, by] {
                     // The catch completes after the advertisement, which may close frames later.
                     auto finish = [self, zone, by] {
                       // The animal, the zone or its owner may be destroyed before this runs, so
                       // all three are checked again.
                       if (self && zone && by) self->CompleteCatch(*zone, *by);
                     };
                     AfterInterstitial(self ? self->klManager() : nullptr, finish);
                   });
}

void AnimalAI::CompleteCatch(CatcherBehaviour& zone, engine::Transform& by) {
  // The keeper may have left the jeep while the countdown ran: the animal went over to the
  // keeper's bag with the others and follows the keeper, not the jeep left behind.
  CatcherBehaviour* holder = &zone;
  engine::Transform* owner = &by;
  if (!zone.Contains(*this))
    if (Player* keeper = player())
      if (auto* own = keeper->GetComponentInChildren<CatcherBehaviour>(true); own && own->Contains(*this)) {
        holder = own;
        owner = &keeper->transform();
      }
  CatcherBehaviour& catcher = *holder;
  if (gSlider) gSlider->SetActive(false);
  if (gLock) gLock->SetActive(false);
  RefreshBadge();
  // From here the zone's exit handler ignores the animal, so walking out of the trigger no longer
  // drops it from the bag.
  isCatch = true;
  // A paused stroll would otherwise resume later and put the walking speed and clip on a following
  // animal. The stopped routine cannot clear its own flag, hence the reset below.
  if (wandering_) StopCoroutine(wander_);
  wandering_ = false;
  SetAnimation(kIdle);
  _target = *owner;
  if (heartPoof)
    engine::Instantiate(*heartPoof, transform().position() + glm::vec3(0.0f, kHeartHeight, 0.0f),
                        glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
  catcher.ShowCount();
  PlayFeedback(CATCH_EFFECT, true);
  CompleteTutorialStep(&DataManager::GetTutoStepTwo, &DataManager::SetTutoStepTwo);
  RunStatistics::Add(RunCounter::AnimalsCaught);
  if (KLManager* publisher = klManager())
    publisher->analyticsManager().LogEvent(
        "catch", {{"animal", gameObject().name()}, {"level", level}, {"catcher", owner->gameObject().name()}});
  // Animals still counting down fill slots too: with a capacity of 3 and three in the bag, the
  // first completed catch already switches the zone off.
  if (catcher.CheckIsFull()) catcher.UnActiveCatchZone();
}

void AnimalAI::UnselectAnimal() {
  countdown_.Kill();
  locked_ = false;
  // Catch drains from the current value, so the bar must be full again for the next attempt.
  if (sSlider) sSlider->SetValue(sSlider->maxValue);
  if (gSlider) gSlider->SetActive(false);
  if (gLock) gLock->SetActive(false);
  RefreshBadge();
}

void AnimalAI::MoveOnClient(glm::vec3 position, engine::Transform& visitor) {
  _target = visitor;
  // The spot is free before the jump starts, so the pen can give it to another animal at once.
  if (waitingPos) waitingPos->isFree = true;
  waitingPos.reset();
  engine::Ref<engine::NavMeshAgent> walker = _agent;
  engine::Tweens::Jump(transform(), position, kJumpHeight, 1, kHandOverJumpSeconds).OnComplete([walker] {
    // The agent stays off during the jump so that it does not compete with the tween for the
    // position; enabling it lets Update follow the visitor.
    if (walker) walker->SetEnabled(true);
  });
}

void AnimalAI::DropInEnclosure(engine::Transform& pen) {
  auto* spots = pen.GetComponent<AnimalPen>();
  if (!spots) return;
  ReleaseOnto(pen, spots->GetWaitingAnimalPos(), startScale);
}

void AnimalAI::ReleaseOnto(engine::Transform& pen, WaitingPosHandle spot, glm::vec3 scale) {
  // Leaves before anything has changed, so an animal without a spot keeps its target and goes on
  // following.
  if (!spot || !spot->transformPos) return;
  waitingPos = std::move(spot);
  _target = nullptr;
  if (_agent) _agent->SetEnabled(false);
  engine::Ref<AnimalAI> self = *this;
  engine::Tweens::Jump(transform(), waitingPos->transformPos->position(), kJumpHeight, 1, kReleaseJumpSeconds)
      .OnComplete([self] {
        KLManager* publisher = self ? self->klManager() : nullptr;
        if (publisher) publisher->adsManager().ShowInterstitial([] {}, -1.0f, false);
      });
  // Scaling ends after 0.5 seconds, before the 0.9 second jump lands.
  engine::Tweens::Scale(transform(), scale, kReleaseScaleSeconds).SetEase(engine::EaseType::Linear);
  TurnToRandomYaw();
  transform().SetParent(&pen);
  // Runs right away, while the jump is still under way, not on landing.
  OnDropAction();
}

void AnimalAI::TurnToRandomYaw() {
  const float yaw = engine::Random::Range(0.0f, 360.0f);
  // The goal is a pure turn about the vertical axis, so any tilt is gone by the end.
  engine::Tweens::Rotate(transform(), glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)),
                         kReleaseJumpSeconds)
      .SetEase(engine::EaseType::Linear);
}

}  // namespace menagerie
