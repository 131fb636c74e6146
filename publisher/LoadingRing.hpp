#pragma once
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"

namespace engine {
class Image;
}

namespace menagerie {

/// A ring of dots lit one after the other, round and round, on real time, so it keeps turning
/// while an ad holds the game's time still.
class LoadingRing : public engine::Behaviour {
public:
  /// Clockwise, starting anywhere.
  std::vector<engine::Ref<engine::Image>> dots;
  /// Real seconds for the light to go once round.
  float turnSeconds = 1.0f;
  /// Alpha of a dot the light has left furthest behind; the lit one is fully opaque.
  float dimAlpha = 0.2f;

  static void Fields(engine::FieldList& f);
  void OnEnable() override { Update(); }
  void Update() override;
};

}  // namespace menagerie
