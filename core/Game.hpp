#pragma once
#include <cstdint>

#include "core/AMenu.hpp"
#include "core/KLBehaviour.hpp"
#include "core/Map.hpp"
#include "engine/scene/Event.hpp"
#include "engine/scene/Object.hpp"

namespace menagerie {

class ObjectiveGuide;

/// The controller of a run: the top-level state with its menus, the level reports to the
/// publisher, the reset that (re)builds the park, and the player's cash, which lives only in
/// the save store.
class Game : public KLBehaviour {
public:
  enum class States { None = 0, Home = 1, Playing = 2, Lose = 3, Win = 4 };

  engine::Ref<AMenu> menuGame;
  engine::Ref<AMenu> menuHome;
  engine::Ref<AMenu> menuLose;
  engine::Ref<AMenu> menuWin;
  /// The upgrade menu; at start it loads its slots' saved levels when it is an UpgradeLevelLoader.
  engine::Ref<AMenu> menuUpgrade;
  /// The visitor spawner and the pen registry (the zoo's types; found by the zoo through these).
  engine::Ref<KLBehaviour> clientManager;
  engine::Ref<KLBehaviour> enclosureManager;
  /// The tutorial's guide line; replayed at start when it is an ObjectiveGuide.
  engine::Ref<KLBehaviour> objectivesManager;
  /// The park built by the last reset.
  engine::Ref<Map> map;

  /// Raised with the new state on every effective change, before the state's effects.
  engine::Event<States> onStateChanged;
  /// Raised with the new amount on every write of Currency: the HUD counter animates towards it.
  engine::Event<int> onCurrencyChanged;

  static void Fields(engine::FieldList& f);
  static void Methods(engine::MethodList& m);

  States state() const { return _state; }
  /// Writing the current state again does nothing (no event, no menu change, no reset).
  void SetState(States v);

  /// The player's cash, read from the save store.
  int Currency() const;
  /// Stores `value` at once and tells the HUD. Earnings and spendings go through Wallet, which
  /// books them; this is for writing back what the store holds.
  void SetCurrency(int value);

  /// Hides the home, in-game, lose and win menus, and the upgrade menu except in the hub scene.
  void HideAllMenus();
  /// From Playing only, on the registry's controller: Win (or Lose) with a heavy haptic pulse.
  void Win();
  void Lose();
  /// The objectives manager as the tutorial's guide line, or null when it is none.
  ObjectiveGuide* objectiveGuide() const;
  /// True for players of the A/B sample with fewer pens per zone.
  bool ABReduceOfThreeEnclosurePerZone() const;

  /// Home, then the saved cash, upgrade levels, tutorial progress and upgrade values.
  void Start() override;
  /// Builds the current map under this object, removing the park of the previous reset.
  void OnReset() override;

  static constexpr float FEEDBACK_DELTA = 0.03f;

private:
  void EndRun(States result);
  void ReplayTutorial(const DataManager& data);

  States _state = States::None;
};

}  // namespace menagerie
