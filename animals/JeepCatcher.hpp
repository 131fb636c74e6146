#pragma once
#include "animals/CatcherBehaviour.hpp"

namespace menagerie {

class JeepController;

/// The jeep's catch zone, larger than the keeper's: on while the keeper rides. When the keeper
/// gets out the zone switches off and hands its whole bag over to the keeper's.
class JeepCatcher final : public CatcherBehaviour {
public:
  static void Fields(engine::FieldList& f) { CatcherBehaviour::Fields(f); }
  static void Methods(engine::MethodList& m) { CatcherBehaviour::Methods(m); }

  /// Appends this bag, in its order, to the end of the keeper's, empties this one and has every
  /// animal of the keeper's bag follow the keeper. The keeper's capacity is not checked: its bag
  /// may end up over full until pens take enough of them.
  void SwitchListAnimalToPlayer();

  JeepController* jeepController() const { return _jeepController.get(); }

  /// Also finds the jeep above and listens to its enter and exit.
  void Awake() override;
  void OnDestroy() override;

private:
  engine::Ref<JeepController> _jeepController;
};

}  // namespace menagerie
