#pragma once
#include "core/KLBehaviour.hpp"
#include "engine/scene/Object.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace menagerie {

class Parking;

/// The entry zone beside a parked jeep, a trigger the keeper walks into. A keeper of level
/// MIN_LEVEL or more sees the loading ring empty over ENTER_SECONDS and then boards the parking's
/// jeep; a keeper below it sees the lock badge, which names the level needed. Leaving the zone at
/// any time hides both and refills the ring, so leaving early cancels the boarding.
class ZoneEnterJeep : public KLBehaviour {
public:
  /// The lowest keeper level allowed to drive.
  static constexpr int MIN_LEVEL = 3;
  static constexpr float ENTER_SECONDS = 1.0f;

  engine::Ref<Parking> parking;
  /// The loading ring, and its image whose fill amount shows what is left to wait.
  engine::Ref<engine::GameObject> gLoadingEnter;
  engine::Ref<engine::Image> iLoadingEnter;
  /// The lock badge, and its label, which Awake sets to MIN_LEVEL.
  engine::Ref<engine::GameObject> gLock;
  engine::Ref<engine::Text> tLock;

  static void Fields(engine::FieldList& f);

  /// The ring's fill tween while the keeper waits in the zone.
  const engine::Tween& loading() const { return _loading; }

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

private:
  void StartLoading();
  void Board();
  /// Hides the ring and the lock, stops the fill and refills the ring.
  void ResetRing();

  engine::Tween _loading;
};

}  // namespace menagerie
