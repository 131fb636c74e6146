/*
 * Runs the timed boarding of a parked jeep. Entering the trigger shows either the lock or the
 * loading ring, the ring's tween calls Board when it ends, and ResetRing brings both boarding and
 * leaving back to the same idle state.
 */
#include "player/ZoneEnterJeep.hpp"

#include <string>

#include "engine/physics/Collider.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "player/JeepController.hpp"
#include "player/Parking.hpp"
#include "player/Player.hpp"

namespace menagerie {

void ZoneEnterJeep::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("parking", &ZoneEnterJeep::parking, engine::kRequired)("gLoadingEnter", &ZoneEnterJeep::gLoadingEnter)(
      "iLoadingEnter", &ZoneEnterJeep::iLoadingEnter)("gLock", &ZoneEnterJeep::gLock)("tLock", &ZoneEnterJeep::tLock);
}

void ZoneEnterJeep::Awake() {
  KLBehaviour::Awake();
  if (tLock) tLock->SetText(std::to_string(MIN_LEVEL));
}

void ZoneEnterJeep::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  const Player* keeper = player();
  // A missing keeper counts as level 0 and so sees the lock. Level 2 is refused, level 3 starts
  // the ring.
  if ((keeper ? keeper->level() : 0) < MIN_LEVEL) {
    if (gLock) gLock->SetActive(true);
    return;
  }
  StartLoading();
}

void ZoneEnterJeep::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("Player")) ResetRing();
}

void ZoneEnterJeep::StartLoading() {
  if (gLoadingEnter) gLoadingEnter->SetActive(true);
  engine::Image* ring = iLoadingEnter.get();
  if (!ring) return;
  // Stopping an earlier tween first keeps two from driving the same ring and boarding twice.
  _loading.Kill();
  engine::Ref<ZoneEnterJeep> self = *this;
  // The fill falls evenly from its current value, which ResetRing leaves at 1, so after 0.4 s the
  // ring shows 0.6.
  _loading = engine::Tweens::To(
                 *ring, [ring] { return ring->fillAmount; }, [ring](float v) { ring->fillAmount = v; }, 0.0f,
                 ENTER_SECONDS)
                 .SetEase(engine::EaseType::Linear)
                 .OnComplete([self] {
                   if (self) self->Board();
                 });
}

void ZoneEnterJeep::Board() {
  if (parking && parking->jeep) parking->jeep->EnterJeep();
  ResetRing();
}

void ZoneEnterJeep::ResetRing() {
  if (gLoadingEnter) gLoadingEnter->SetActive(false);
  if (gLock) gLock->SetActive(false);
  // The tween stops before the refill, since a running one would overwrite the full ring and could
  // still board the keeper.
  _loading.Kill();
  if (iLoadingEnter) iLoadingEnter->fillAmount = 1.0f;
}

}  // namespace menagerie
