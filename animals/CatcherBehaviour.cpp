#include "animals/CatcherBehaviour.hpp"

#include <algorithm>

#include "animals/AnimalAI.hpp"
#include "core/BagDisplay.hpp"
#include "core/HudAccess.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tweens.hpp"

namespace menagerie {

namespace {
constexpr float kMarkerSeconds = 0.15f;
constexpr float kMarkerTurnSeconds = 8.0f;

}  // namespace

void CatcherBehaviour::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("preview", &CatcherBehaviour::preview)("catchSpeed", &CatcherBehaviour::catchSpeed)(
      "maximumCapacity", &CatcherBehaviour::maximumCapacity);
}

void CatcherBehaviour::Methods(engine::MethodList& m) {
  m("ActiveCatchZone", &CatcherBehaviour::ActiveCatchZone)("UnActiveCatchZone", &CatcherBehaviour::UnActiveCatchZone);
}

void CatcherBehaviour::Awake() {
  KLBehaviour::Awake();
  zone_ = GetComponent<engine::SphereCollider>();
  if (preview)
    engine::Tweens::RotateBy(preview->transform(), {0.0f, 360.0f, 0.0f}, kMarkerTurnSeconds)
        .SetEase(engine::EaseType::Linear)
        .SetLoops(-1);
}

void CatcherBehaviour::Start() { UnActiveCatchZone(); }

// Destroyed animals leave empty Refs in the list; skipping them frees their slots without a
// clean-up pass.
int CatcherBehaviour::count() const {
  return static_cast<int>(std::count_if(_animalsAI.begin(), _animalsAI.end(), [](const auto& a) { return bool(a); }));
}

bool CatcherBehaviour::CheckIsFull() const { return count() >= maximumCapacity; }

bool CatcherBehaviour::Contains(const AnimalAI& animal) const {
  return std::any_of(_animalsAI.begin(), _animalsAI.end(), [&](const auto& a) { return a.get() == &animal; });
}

void CatcherBehaviour::Remove(const AnimalAI& animal) {
  std::erase_if(_animalsAI, [&](const auto& a) { return !a || a.get() == &animal; });
  ShowCount();
}

float CatcherBehaviour::radius() const { return zone_ ? zone_->radius : 0.0f; }

void CatcherBehaviour::SetRadius(float radius) {
  if (zone_) zone_->radius = radius;
}

void CatcherBehaviour::ApplyUpgrades(const CatcherUpgrades& upgrades) {
  maximumCapacity = upgrades.maximumCapacity;
  catchSpeed = upgrades.catchSpeed;
  SetRadius(upgrades.catchRadius);
  // A zone that is on is the bag the HUD shows. One that now holds its capacity or more (a catch
  // boost ended with the boosted bag well filled) takes no more animals, so it goes off as after
  // the catch that fills it, and comes on again only once the bag is under capacity.
  if (!isOn()) return;
  if (CheckIsFull()) UnActiveCatchZone();
  ShowCount();
}

void CatcherBehaviour::ScaleMarker(float scale, engine::EaseType ease) {
  if (!preview) return;
  // Switching on and off in quick succession would otherwise leave two tweens pulling the marker
  // to different sizes.
  markerScale_.Kill();
  markerScale_ = engine::Tweens::Scale(preview->transform(), glm::vec3(scale), kMarkerSeconds).SetEase(ease);
}

void CatcherBehaviour::ActiveCatchZone() {
  if (!CheckIsFull()) {
    ScaleMarker(radius(), engine::EaseType::OutBack);
    if (zone_) zone_->SetEnabled(true);
  }
  if (BagDisplay* hud = HudAs<BagDisplay>(game())) hud->EnableStatusCapacity(count(), maximumCapacity);
}

void CatcherBehaviour::UnActiveCatchZone() {
  ScaleMarker(0.0f, engine::EaseType::InBack);
  if (zone_) zone_->SetEnabled(false);
  // A switched-off zone hears no exits, and a locked animal can never finish its catch: left in
  // the bag it would hold a slot for good. Animals counting down keep theirs.
  std::vector<engine::Ref<AnimalAI>> locked;
  // The locked animals are copied out first, because erasing from _animalsAI inside this loop
  // would invalidate its iterators.
  for (const auto& animal : _animalsAI)
    if (animal && !animal->isCatch && animal->isLocked()) locked.push_back(animal);
  if (locked.empty()) return;
  for (const auto& animal : locked) {
    std::erase(_animalsAI, animal);
    animal->UnselectAnimal();
  }
  ShowCount();
}

void CatcherBehaviour::ShowCount() const {
  if (BagDisplay* hud = HudAs<BagDisplay>(game())) hud->UpdateCapacityBag(count(), maximumCapacity);
}

bool CatcherBehaviour::isOn() const { return zone_ && zone_->enabled(); }

void CatcherBehaviour::OnTriggerEnter(engine::Collider& other) { Take(other); }

// The enter of an animal that found the bag full has come and gone: it is taken here once a
// slot frees (an animal counting down walked off, the bag grew) while it still stands inside.
void CatcherBehaviour::OnTriggerStay(engine::Collider& other) {
  if (!CheckIsFull()) Take(other);
}

void CatcherBehaviour::Take(engine::Collider& other) {
  if (!other.CompareTag("Animal")) return;
  AnimalAI* animal = other.GetComponent<AnimalAI>();
  if (!animal || Contains(*animal) || animal->isCatch || CheckIsFull()) return;
  _animalsAI.emplace_back(*animal);
  if (engine::Transform* owner = transform().parent()) animal->Catch(*owner);
}

void CatcherBehaviour::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("Animal")) return;
  AnimalAI* animal = other.GetComponent<AnimalAI>();
  // A caught animal follows its owner and may leave the sphere at times, so its exit must not cost
  // it the slot.
  if (!animal || animal->isCatch || !Contains(*animal)) return;
  std::erase_if(_animalsAI, [&](const auto& a) { return a.get() == animal; });
  animal->UnselectAnimal();
}

}  // namespace menagerie
