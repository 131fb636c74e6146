#pragma once
#include <string_view>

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
  /// Shows the keeper's level as it is now, and the animal its table gives for that level.
  void OnEnable() override;
  /// Shows the animal of the pen just bought in place of the table's guess for the level: a
  /// player who travelled to the next map before buying every pen of the last one reaches each
  /// level with other animals than the tables list. Any entry naming `species` (an icon of the
  /// same name) serves; with none, the level's stays.
  void ShowSpecies(std::string_view species);

private:
  void Show(const InfoUIAnimal& animal);
  void Close();
};

}  // namespace menagerie
