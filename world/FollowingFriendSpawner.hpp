#pragma once
#include "core/KLBehaviour.hpp"
#include "engine/scene/ComponentType.hpp"
#include "engine/scene/GameObject.hpp"

namespace menagerie {

class FollowingFriend;

/// A marker in the map that brings the keeper's pet in: at start it creates the pet where the
/// keeper stands and removes itself.
class FollowingFriendSpawner : public KLBehaviour {
public:
  /// The pet.
  engine::Ref<FollowingFriend> followingFriendTemplate;

  void Start() override;

  static void Fields(engine::FieldList& f) {
    Behaviour::Fields(f);
    f("followingFriendTemplate", &FollowingFriendSpawner::followingFriendTemplate, engine::kRequired);
  }
};

}  // namespace menagerie
