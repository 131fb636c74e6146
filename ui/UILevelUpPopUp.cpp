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
  const bool ab = controller && controller->ABReduceOfThreeEnclosurePerZone() && !DictionaryInfoUIAnimalAB.empty();
  const InfoUIAnimalByLevel& animals = ab ? DictionaryInfoUIAnimalAB : DictionaryInfoUIAnimal;
  const auto entry = animals.find(level);
  if (entry == animals.end()) return;
  if (tAnimalName) tAnimalName->SetText(entry->second.nameAnimal);
  if (iAnimal) iAnimal->icon = entry->second.sAnimal;
}

void UILevelUpPopUp::Close() { engine::Destroy(gameObject()); }

}  // namespace menagerie
