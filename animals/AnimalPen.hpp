#pragma once
#include "animals/WaitingPos.hpp"
#include "engine/scene/Component.hpp"

namespace menagerie {

class AnimalCollection;

/// A pen as its animals see it: where a released animal stands. Implemented by the pens, which
/// build on the animals.
class AnimalPen {
public:
  /// Reserves the first free animal spot, in list order, or returns none when all are taken.
  virtual WaitingPosHandle GetWaitingAnimalPos() = 0;

protected:
  ~AnimalPen() = default;
};

/// The pen of the one-of-a-kind animals: it takes back the animals caught on earlier runs at start
/// and updates its signs when one more is caught. The pen of the open map registers itself, so a
/// collection animal created before it still finds it at its start.
class CollectionPen : public AnimalPen {
public:
  /// Places an animal caught on an earlier run in the pen without a release.
  virtual void MoveAnimalToEnclosure(AnimalCollection& animal) = 0;
  /// Refreshes the signs of the animals caught so far.
  virtual void CheckUnlock() = 0;

  /// The registered collection pen, or null (none registered, or it was destroyed).
  static CollectionPen* current() { return dynamic_cast<CollectionPen*>(current_.get()); }
  /// `pen` is the component that implements this interface.
  static void Register(engine::Component& pen) { current_ = pen; }

protected:
  ~CollectionPen() = default;

private:
  static inline engine::Ref<engine::Component> current_;
};

}  // namespace menagerie
