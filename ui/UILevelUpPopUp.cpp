/*
 * Fills a level-up popup and destroys it when the player continues. Enabling it writes the
 * keeper's level and the animal listed for that level; ShowSpecies can then replace the animal,
 * leaving the level text alone. Both paths end in Show, which writes name and picture together.
 */
#include "ui/UILevelUpPopUp.hpp"

#include <string>

#include "core/Game.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "ui/GameLink.hpp"

namespace menagerie {

void UILevelUpPopUp::Fields(engine::FieldList& f) {
  KLBehaviour::Fields(f);
  f("iAnimal", &UILevelUpPopUp::iAnimal)("tAnimalName", &UILevelUpPopUp::tAnimalName)(
      "tPlayerLevel", &UILevelUpPopUp::tPlayerLevel)("btnContinue", &UILevelUpPopUp::btnContinue, engine::kRequired)(
      "DictionaryInfoUIAnimal", &UILevelUpPopUp::DictionaryInfoUIAnimal)(
      "DictionaryInfoUIAnimalAB", &UILevelUpPopUp::DictionaryInfoUIAnimalAB);
}

void UILevelUpPopUp::Awake() {
  KLBehaviour::Awake();
  if (btnContinue) btnContinue->onClick.runtime.AddListener(this, &UILevelUpPopUp::Close);
}

void UILevelUpPopUp::OnEnable() {
  const int level = GameLink::KeeperLevel();
  if (tPlayerLevel) tPlayerLevel->SetText(std::to_string(level));
  const Game* controller = game();
  // The A/B table is used only when the sample is active and the table has entries; otherwise the
  // common one serves.
  const bool ab = controller && controller->ABReduceOfThreeEnclosurePerZone() && !DictionaryInfoUIAnimalAB.empty();
  const InfoUIAnimalByLevel& animals = ab ? DictionaryInfoUIAnimalAB : DictionaryInfoUIAnimal;
  if (const auto entry = animals.find(level); entry != animals.end()) Show(entry->second);
}

// Call it after the popup is enabled, as OnEnable writes the table's animal over whatever was
// shown. The common table is searched first, and the first match ends the search.
void UILevelUpPopUp::ShowSpecies(std::string_view species) {
  if (species.empty()) return;
  for (const InfoUIAnimalByLevel* animals : {&DictionaryInfoUIAnimal, &DictionaryInfoUIAnimalAB})
    for (const auto& [level, animal] : *animals)
      if (animal.sAnimal == species) {
        Show(animal);
        return;
      }
}

void UILevelUpPopUp::Show(const InfoUIAnimal& animal) {
  if (tAnimalName) tAnimalName->SetText(animal.nameAnimal);
  if (iAnimal) iAnimal->icon = animal.sAnimal;
}

void UILevelUpPopUp::Close() { engine::Destroy(gameObject()); }

}  // namespace menagerie
