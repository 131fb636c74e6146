#pragma once
#include "core/KLBehaviour.hpp"

namespace menagerie {

class AnimalCollection;

/// The cover (the sign's own object, an image) over a collection animal's picture by the collection pen: it comes off once the
/// animal has been caught, on that run and every later one.
class CollectionSign final : public KLBehaviour {
public:
  engine::Ref<AnimalCollection> animal;

  static void Fields(engine::FieldList& f);

  /// Uncovers the sign if its animal is saved as caught.
  void CheckUnlock();
  void Unlock();

  void Start() override;
};

}  // namespace menagerie
