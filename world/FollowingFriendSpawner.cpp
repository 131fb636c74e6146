/*
 * Copies the pet template into the scene once, at start, and then destroys its own object.
 */
#include "world/FollowingFriendSpawner.hpp"

#include "engine/core/Debug.hpp"
#include "engine/scene/Transform.hpp"
#include "world/FollowingFriend.hpp"

namespace menagerie {

void FollowingFriendSpawner::Start() {
  const KLBehaviour* keeper = PLAYER.get();
  if (followingFriendTemplate) {
    // Without a keeper the pet appears at the marker itself.
    const glm::vec3 at = keeper ? keeper->transform().position() : transform().position();
    engine::Instantiate(followingFriendTemplate->gameObject(), at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  } else {
    engine::Debug::LogError("FollowingFriendSpawner on \"{}\": no \"followingFriendTemplate\" (expected a pet "
                            "template with a FollowingFriend); no pet comes",
                            gameObject().name());
  }
  // Runs on the error path too, so the marker goes even when no pet came.
  engine::Destroy(gameObject());
}

}  // namespace menagerie
