#include "world/ItemCollectible.hpp"

#include "core/SceneNames.hpp"
#include "engine/core/Debug.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Tweens.hpp"

namespace menagerie {

void ItemCollectible::Awake() {
  KLBehaviour::Awake();
  engine::Transform& t = transform();
  // Local to local: a pickup placed under a raised parent floats above where it was placed.
  engine::Tweens::MoveLocalY(t, t.localPosition().y + FLOAT_HEIGHT, FLOAT_SECONDS)
      .SetEase(engine::EaseType::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);
  engine::Tweens::RotateBy(t, glm::vec3(0.0f, 360.0f, 0.0f), SPIN_SECONDS)
      .SetEase(engine::EaseType::Linear)
      .SetLoops(-1, engine::LoopType::Restart);
}

void ItemCollectible::Start() {
  if (!item) {
    engine::Debug::LogError("ItemCollectible on \"{}\": no item to unlock (expected \"item\" to name an ItemSkis, "
                            "ItemIceSkates or ItemBoots); the pickup unlocks nothing",
                            gameObject().name());
    return;
  }
  // The item's own Start may not have run yet, so its flag is loaded here before isPossessed is
  // read.
  item->OnLoadAction();
  if (item->isPossessed) engine::Destroy(gameObject());
}

void ItemCollectible::OnTriggerEnter(engine::Collider& other) {
  // Two keeper colliders entering in one physics step must not unlock twice, and an owned item's
  // pickup is already on its way out.
  if (!other.CompareTag(PLAYER_TAG) || !gameObject().activeSelf()) return;
  if (item && item->isPossessed) return;
  if (getIt) {
    const KLBehaviour* keeper = PLAYER.get();
    const glm::vec3 at = (keeper ? keeper->transform() : other.transform()).position() + EFFECT_OFFSET;
    engine::Instantiate(*getIt, at, getIt->transform().rotation());
  }
  if (item) item->SaveIt();
  // Turns activeSelf off at once, which is what the guard above tests during the delay before
  // destruction.
  gameObject().SetActive(false);
  engine::Destroy(gameObject(), DESTROY_DELAY);
}

}  // namespace menagerie
