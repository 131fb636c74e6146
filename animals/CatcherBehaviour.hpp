#pragma once
#include <vector>

#include "core/CarriedCatchZone.hpp"
#include "core/CatchZoneTuning.hpp"
#include "core/KLBehaviour.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class SphereCollider;
}

namespace menagerie {

class AnimalAI;

/// A catch zone travelling with its owner (the keeper or a jeep, the zone's parent): the sphere
/// trigger of its own object picks up animals tagged "Animal", starts their catch, and keeps the
/// bag, the animals its owner carries in the order they were accepted. Animals still counting
/// down and animals shown as locked hold a slot while they stay inside.
///
/// The zone is on (trigger enabled, marker at the radius) or off (trigger disabled, marker at
/// zero); it starts off. A full zone is not switched on again until its bag shrinks. An animal
/// standing in the zone while the bag is full is taken as soon as a slot frees, without having
/// to walk out and back in.
class CatcherBehaviour : public KLBehaviour, public CatchZoneTuning, public CarriedCatchZone {
public:
  /// The visible ring on the ground, made with radius 1 at scale 1.
  engine::Ref<engine::GameObject> preview;
  /// Seconds one animal's catch countdown takes.
  float catchSpeed = 2.0f;
  int maximumCapacity = 3;

  static void Fields(engine::FieldList& f);
  static void Methods(engine::MethodList& m);

  /// The bag, in order of acceptance.
  std::vector<engine::Ref<AnimalAI>>& animals() { return _animalsAI; }
  const std::vector<engine::Ref<AnimalAI>>& animals() const { return _animalsAI; }
  /// Animals in the bag, those gone since excluded.
  int count() const override;
  bool CheckIsFull() const;
  bool Contains(const AnimalAI& animal) const;
  /// Drops `animal` from the bag (a pen took it) and shows the new count.
  void Remove(const AnimalAI& animal);

  /// Switches the zone on unless the bag is full, and in every case shows this bag on the HUD.
  void ActiveCatchZone() override;
  /// Switches the zone off. Animals inside keep their running countdowns and their slots.
  void UnActiveCatchZone() override;
  /// Writes this bag's count on the HUD's capacity panel.
  void ShowCount() const;

  float radius() const;
  void SetRadius(float radius);
  /// Takes the new capacity, catch time and radius. A zone that is on shows the new capacity on
  /// the HUD, and goes off when the bag now holds its capacity or more.
  void ApplyUpgrades(const CatcherUpgrades& upgrades) override;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  /// Whether the trigger is enabled.
  bool isOn() const;

protected:
  std::vector<engine::Ref<AnimalAI>> _animalsAI;

private:
  /// Takes the animal of `other` into the bag and starts its catch, unless it is no free wild
  /// animal or the bag is full.
  void Take(engine::Collider& other);
  void ScaleMarker(float scale, engine::EaseType ease);
  engine::Ref<engine::SphereCollider> zone_;
  engine::Tween markerScale_;
};

}  // namespace menagerie
