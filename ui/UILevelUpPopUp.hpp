#pragma once
#include "core/KLBehaviour.hpp"
#include "ui/InfoUIAnimal.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace menagerie {

/// The popup the HUD opens each time the keeper gains a level: the new level and the animal it
/// unlocks. It closes (destroys itself) when its continue button is pressed.
class UILevelUpPopUp : public KLBehaviour {
public:
  engine::Ref<engine::Image> iAnimal;
  engine::Ref<engine::Text> tAnimalName;
  engine::Ref<engine::Text> tPlayerLevel;
  engine::Ref<engine::Button> btnContinue;
  /// A level without an entry shows the level alone; name and picture stay as authored.
  InfoUIAnimalByLevel DictionaryInfoUIAnimal;
  /// The same for players of the A/B sample with fewer pens per zone, whose parks unlock other
  /// animals at the same levels; left empty, they see `DictionaryInfoUIAnimal` too.
  InfoUIAnimalByLevel DictionaryInfoUIAnimalAB;

  static void Fields(engine::FieldList& f);

  void Awake() override;
  /// Shows the keeper's level as it is now.
  void OnEnable() override;

private:
  void Close();
};

}  // namespace menagerie
