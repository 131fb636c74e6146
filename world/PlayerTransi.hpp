#pragma once
#include "core/KLBehaviour.hpp"

namespace engine {
class Animator;
}  // namespace engine

namespace menagerie {

/// The small keeper figure of the hub that jumps from plot to plot.
class PlayerTransi final : public KLBehaviour {
public:
  /// The keeper's level, read once when the hub opens.
  int level = 0;

  static void Fields(engine::FieldList& f);

  /// Plays the figure's jump.
  void Jump();

  void Awake() override;
  void Start() override;

private:
  engine::Ref<engine::Animator> _animator;
};

}  // namespace menagerie
