#include "publisher/PublisherComponents.hpp"

#include "engine/scene/ComponentType.hpp"
#include "engine/scene/GameObject.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie {

void RegisterPublisherComponents() { engine::ComponentRegistry::Register<KLManager>(); }

}  // namespace menagerie
