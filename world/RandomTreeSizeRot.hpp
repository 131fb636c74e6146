#pragma once
#include "core/KLBehaviour.hpp"
#include "engine/scene/ComponentType.hpp"

namespace menagerie {

/// Gives a prop a random size and heading, so a row of copies of one tree does not look copied.
/// Nothing calls it by itself: a scene binds RandomSizeAndRotation to one of its events.
class RandomTreeSizeRot : public KLBehaviour {
public:
  static constexpr float MIN_SIZE = 0.4f;
  static constexpr float MAX_SIZE = 0.8f;

  /// Uniform scale drawn from MIN_SIZE..MAX_SIZE; turned about its own up axis by 0..360 degrees
  /// on top of its current rotation. Draws from engine::Random.
  void RandomSizeAndRotation();

  static void Methods(engine::MethodList& m) {
    m("RandomSizeAndRotation", &RandomTreeSizeRot::RandomSizeAndRotation);
  }
};

}  // namespace menagerie
