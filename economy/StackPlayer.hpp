#pragma once
#include "economy/StackBase.hpp"

namespace menagerie {

/// The stack the keeper carries: items landing in it become the keeper's, and other stacks may
/// hand it theirs. Its object is tagged "Player" so the stacks it walks into know it.
class StackPlayer final : public StackBase {
public:
  static void Fields(engine::FieldList& f) { StackBase::Fields(f); }

  /// Plays "Pop3" for every item offered, taken or not.
  void AddObjectToStack(DropResource& drop) override;
  void Awake() override;
};

}  // namespace menagerie
