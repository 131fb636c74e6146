#include "zoo/CollectionSign.hpp"

#include "animals/AnimalCollection.hpp"
#include "engine/scene/GameObject.hpp"

namespace menagerie {

void CollectionSign::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("animal", &CollectionSign::animal);
}

void CollectionSign::Start() { CheckUnlock(); }

void CollectionSign::CheckUnlock() {
  if (animal && animal->isCaught()) Unlock();
}

void CollectionSign::Unlock() {
  // The cover is the sign's own object; what it hid lies behind it.
  gameObject().SetActive(false);
}

}  // namespace menagerie
