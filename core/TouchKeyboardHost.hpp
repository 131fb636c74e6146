#pragma once
#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"

namespace engine {
class GameObject;
}

namespace menagerie {

class OnScreenKeyboard;

/// Makes KLBehaviour::OpenKeyboard open the game's on-screen keyboard while this component
/// lives: the first opening instantiates `keyboard` under this object, later ones reuse it. An
/// opening's handle reads as lost focus once a newer opening replaces it. Of several hosts the
/// oldest alive serves, as the publisher root kept across scene loads does.
class TouchKeyboardHost : public engine::Behaviour {
public:
  /// Template whose root holds an OnScreenKeyboard.
  engine::Ref<engine::GameObject> keyboard;

  static void Fields(engine::FieldList& f);

  /// The panel of the openings so far, or null before the first.
  OnScreenKeyboard* panel() const { return panel_.get(); }

  void Awake() override;
  void OnDestroy() override;

private:
  OnScreenKeyboard* Summon();

  engine::Ref<OnScreenKeyboard> panel_;
};

}  // namespace menagerie
