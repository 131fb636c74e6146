#include "core/CoreComponents.hpp"

#include "core/DataManager.hpp"
#include "engine/scene/ComponentType.hpp"
#include "publisher/PublisherComponents.hpp"

namespace menagerie {

void RegisterCoreComponents() {
  RegisterPublisherComponents();
  engine::ComponentRegistry::Register<DataManager>();
  KLBehaviour::DATAMANAGER.Bind<DataManager>();
}

}  // namespace menagerie
