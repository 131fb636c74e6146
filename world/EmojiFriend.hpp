#pragma once
#include <vector>

#include "core/KLBehaviour.hpp"
#include "engine/scene/ComponentType.hpp"
#include "engine/scene/GameObject.hpp"

namespace menagerie {

/// The pet's mood bubbles: an emoji pops above its head when the player taps it.
class EmojiFriend : public KLBehaviour {
public:
  /// Metres above the pet where an emoji appears.
  static constexpr float EMOJI_HEIGHT = 3.0f;

  /// The emoji effects to choose from; each ends and removes itself.
  std::vector<engine::Ref<engine::GameObject>> emojiTab;

  /// One emoji, drawn uniformly from emojiTab, above the pet, unparented and unturned.
  void PlayRandomEmoji();

  static void Fields(engine::FieldList& f) {
    Behaviour::Fields(f);
    f("emojiTab", &EmojiFriend::emojiTab);
  }
};

}  // namespace menagerie
