#pragma once
#include <string>

#include "animals/AnimalAI.hpp"

namespace menagerie {

class CollectionPen;

/// A one-of-a-kind animal: once caught it lives in the collection pen for good, and the save
/// remembers it, so on later runs it stands in the pen from the start. Its type is always
/// Collection, whatever its template says, and visitors never take it.
class AnimalCollection final : public AnimalAI {
public:
  /// The animal's save identity; must be unique in the game.
  std::string uniqueId;

  static void Fields(engine::FieldList& f);

  /// Saved: caught on this or an earlier run.
  bool isCaught() const;
  void SetIsCaught(bool value);

  /// Puts an animal caught on an earlier run straight onto a free spot of `pen`: no jump, no
  /// advertisement, no drop action.
  void SetPosition(CollectionPen& pen);

  void DropInEnclosure(engine::Transform& pen) override;
  void OnStartAction() override;
  void Awake() override;

protected:
  void OnDropAction() override;
};

}  // namespace menagerie
