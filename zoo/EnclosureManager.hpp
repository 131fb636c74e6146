#pragma once
#include <vector>

#include "core/KLBehaviour.hpp"

namespace menagerie {

class Enclosure;
class EnclosureCollection;

/// Knows the pens of the open map: every ordinary pen in the order it was enabled (a pen enabled
/// again is listed again; nothing removes pens) and the collection pen enabled last. It comes with
/// the map (on the map's root, so it wakes before the pens) and hands itself to the game
/// controller, through which the pens and visitors reach it.
class EnclosureManager final : public KLBehaviour {
public:
  std::vector<engine::Ref<Enclosure>> enclosureList;
  engine::Ref<EnclosureCollection> enclosureCollection;

  /// A pen drawn uniformly among those listed, whatever its animals or free spots; none while no
  /// pen has been enabled.
  Enclosure* GetRandomAvailableEnclosure() const;
  /// Pens listed, those destroyed since excluded.
  int enclosureCount() const;

  void Awake() override;
};

}  // namespace menagerie
